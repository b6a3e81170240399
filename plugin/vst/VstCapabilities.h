#pragma once

#include <cstdint>

namespace veld
{

// The answers a VST host gets to its capability queries (effCanDo): yes to the host's transport
// and to window rules, an explicit no to MIDI and to opening or closing on any thread, and no
// answer to everything else.
class VstCapabilities
{
public:
    static constexpr intptr_t yes = 1;
    static constexpr intptr_t no = -1;
    static constexpr intptr_t noAnswer = 0;

    static intptr_t answer(const char* query);
};

} // namespace veld
