/*
 * Answers VST capability queries from a fixed table of query strings and their answers.
 */
#include "plugin/vst/VstCapabilities.h"

#include <cstring>

namespace veld
{

namespace
{
    struct Capability
    {
        const char* query;
        intptr_t answer;
    };

    // Queries not in this table get noAnswer.
    constexpr Capability capabilities[] = {
        { "receiveVstTimeInfo", VstCapabilities::yes },
        { "conformsToWindowRules", VstCapabilities::yes },
        { "receiveVstEvents", VstCapabilities::no },
        { "receiveVstMidiEvent", VstCapabilities::no },
        { "receiveVstMidiEvents", VstCapabilities::no },
        { "sendVstEvents", VstCapabilities::no },
        { "sendVstMidiEvent", VstCapabilities::no },
        { "sendVstMidiEvents", VstCapabilities::no },
        { "openCloseAnyThread", VstCapabilities::no },
    };
} // namespace

intptr_t VstCapabilities::answer(const char* query)
{
    // A null query gets noAnswer without touching the table.
    if (query == nullptr)
        return noAnswer;

    // Matching is exact and case-sensitive through strcmp, and the first equal entry wins.
    for (const auto& capability : capabilities)
        if (std::strcmp(query, capability.query) == 0)
            return capability.answer;

    return noAnswer;
}

} // namespace veld
