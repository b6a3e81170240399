#pragma once

#include <atomic>

namespace veld::test
{

// Counts heap allocations made by the current thread while an AllocationGuard is alive. The test
// executable replaces the global operator new/delete to do the counting (AllocationGuard.cpp).
class AllocationGuard
{
public:
    AllocationGuard();
    ~AllocationGuard();

    AllocationGuard(const AllocationGuard&) = delete;
    AllocationGuard& operator=(const AllocationGuard&) = delete;

    // Allocations made by this thread since the guard was created.
    long count() const;

private:
    long startCount;
};

} // namespace veld::test
