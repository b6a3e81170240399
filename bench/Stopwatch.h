#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace veld::bench
{

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time the calling thread has used, in seconds: what a figure of the form "a share
// of a core" measures, unaffected by time the thread spent waiting for one on a busy machine.
inline double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

// Single runs are disturbed by whatever else shares the machine; the median of several is not.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// Median of `runs` results of measure(), which returns one figure per call.
template <typename Measure>
double medianOf(int runs, Measure&& measure)
{
    std::vector<double> figures;
    figures.reserve((size_t) runs);
    for (int run = 0; run < runs; ++run)
        figures.push_back(measure());
    return median(std::move(figures));
}

} // namespace veld::bench
