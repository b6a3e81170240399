#pragma once

#include "dsp/Port.h"

namespace veld
{

// An input that may stay unconnected counts as present only when it has buffers to read (a
// composite's forwarded port that nothing feeds is linked but has none).
inline bool hasSignal(const Port<float>& port)
{
    return port.isConnected() && port.getChannel(0) != nullptr;
}

} // namespace veld
