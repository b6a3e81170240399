/*
 * Collects sections, rows and notes in order and prints them as one text table with aligned
 * columns. print first measures the row columns, then writes a header, a rule, each line by kind
 * and a closing rule. format builds the text that rows hold.
 */
#include "Table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace veld::bench
{

std::string format(const char* pattern, ...)
{
    // vsnprintf cuts longer results to 511 characters and still ends them with a terminator.
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof(text), pattern, args);
    va_end(args);
    return text;
}

void Table::addSection(const std::string& title)
{
    lines.push_back({ Line::section, title, {}, {}, {} });
}

void Table::addRow(const std::string& item, const std::string& figure, const std::string& goal, bool met)
{
    // An empty goal puts "-" under both Goal and Met, whatever met says.
    lines.push_back({ Line::row, item, figure, goal.empty() ? "-" : goal, goal.empty() ? "-" : (met ? "yes" : "NO") });
}

void Table::addNote(const std::string& note)
{
    lines.push_back({ Line::note, note, {}, {}, {} });
}

void Table::print() const
{
    // Starting widths match the header words, so the header always fits. Only rows widen the
    // columns.
    size_t itemWidth = 4, figureWidth = 6, goalWidth = 4;
    for (const auto& line : lines)
        if (line.kind == Line::row)
        {
            itemWidth = std::max(itemWidth, line.item.size());
            figureWidth = std::max(figureWidth, line.figure.size());
            goalWidth = std::max(goalWidth, line.goal.size());
        }

    const int iw = (int) itemWidth, fw = (int) figureWidth, gw = (int) goalWidth;
    // Widths plus three " | " separators plus "Met": 4+6+4+9+3 = 26 for the minimum widths, the
    // header's length.
    const std::string rule(itemWidth + figureWidth + goalWidth + 3 * 3 + 3, '-');

    std::printf("%-*s | %*s | %-*s | %s\n", iw, "Item", fw, "Figure", gw, "Goal", "Met");
    std::printf("%s\n", rule.c_str());
    for (const auto& line : lines)
    {
        switch (line.kind)
        {
            case Line::section: std::printf("%s\n", line.item.c_str()); break;
            case Line::row:
                std::printf("%-*s | %*s | %-*s | %s\n", iw, line.item.c_str(), fw, line.figure.c_str(), gw,
                            line.goal.c_str(), line.met.c_str());
                break;
            case Line::note: std::printf("  %s\n", line.item.c_str()); break;
        }
    }
    std::printf("%s\n", rule.c_str());
}

} // namespace veld::bench
