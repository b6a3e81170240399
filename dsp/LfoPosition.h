#pragma once

#include <atomic>

namespace veld
{

// Where an LFO is in its period, as the audio thread last published it for the editor: one value
// that the audio thread stores and the message thread loads, with no lock and no waiting.
class LfoPosition
{
public:
    // Audio thread: the position 0 ... 1 of the period, or that the LFO does not play (switched
    // off, or the host's transport stopped).
    void publish(double phase, bool playing) { value.store(playing ? (float) phase : notPlaying, std::memory_order_relaxed); }

    // Any thread: the last published position 0 ... 1, or a negative value while the LFO does not play.
    float load() const { return value.load(std::memory_order_relaxed); }

    static constexpr float notPlaying = -1.0f;

private:
    std::atomic<float> value { notPlaying };
    static_assert(std::atomic<float>::is_always_lock_free);
};

} // namespace veld
