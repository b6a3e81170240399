#pragma once

#include <string>
#include <vector>

namespace veld::bench
{

// The one table the benchmark prints: a figure per line, its goal and whether it is met.
class Table
{
public:
    void addSection(const std::string& title);
    // An empty goal marks a figure that is reported without a goal.
    void addRow(const std::string& item, const std::string& figure, const std::string& goal, bool met);
    void addNote(const std::string& note);

    void print() const;

private:
    struct Line
    {
        enum Kind { section, row, note } kind;
        std::string item, figure, goal, met;
    };

    std::vector<Line> lines;
};

// printf-style formatting into a std::string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

} // namespace veld::bench
