#pragma once

#include "dsp/SharedValue.h"
#include "dsp/ZeroedSamples.h"
#include <cstdint>
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>

namespace veld
{

class AudioNode;

// The buffers one producer writes and every bound consumer reads in place, with the flag that says
// whether they carry a live per-sample signal in the current block (1) or only a value in sample 0 (0).
struct BufferSet
{
    BufferSet(int32_t channelCount, int32_t length)
    {
        channels.reserve((size_t) channelCount);
        for (int32_t c = 0; c < channelCount; ++c)
            channels.emplace_back((size_t) length);
    }

    std::vector<ZeroedSamples> channels;
    uint8_t active = 0;
};

template <typename Sample>
class Port
{
public:
    enum Direction : int32_t
    {
        Input = 1,
        Output = 2
    };

    Port(AudioNode* ownerNode, int32_t directionToUse, int32_t channels, int32_t lengthToUse, int32_t steps)
        : owner(ownerNode), channelCount(channels), length(lengthToUse), stepCount(steps), direction(directionToUse)
    {
    }

    virtual ~Port() = default;

    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Binds the two ports so that they share one buffer set. The receiver is the upstream side.
    void connect(Port& other);

    void allocateBuffers();

    // Rebinding an oscillator to another wave happens while audio runs: the ports it rebinds call
    // this while the graph is built, so that the rebinding never allocates. Every other port is
    // wired once, while the graph is built, and holds only the links it has.
    void reserveLinks()
    {
        inputLinks.reserve(reservedLinks);
        outputLinks.reserve(reservedLinks);
    }
    bool isConnected() const { return ! inputLinks.empty() || ! outputLinks.empty(); }

    // Decodes the discrete choice held in sample 0, the one rule used for every discrete value.
    int32_t stepIndex() const;

    // Sample 0, the value of a one-sample port. A parameter's value may be set on another thread
    // while the audio thread reads it, so the read is a shared one (dsp/SharedValue.h).
    Sample getValue() const { return loadShared(channelData[0][0]); }

    // Makes every channel of this port's buffers (full length) a copy of the source's.
    void copyBuffersFrom(const Port& source);

    Sample* getChannel(int32_t channel) const { return channelData[channel]; }
    bool isActive() const { return *activeFlag != 0; }
    void setActive(bool isLive) { *activeFlag = isLive ? 1 : 0; }
    bool sharesBuffersWith(const Port& other) const { return buffers != nullptr && buffers == other.buffers; }

    AudioNode* const owner;
    const int32_t channelCount;
    const int32_t length;
    const int32_t stepCount;
    uint8_t* activeFlag = &unboundFlag;
    int32_t parameterIndex = -1;
    juce::String name;
    const int32_t direction;
    std::vector<Port*> inputLinks;
    std::vector<Port*> outputLinks;
    BufferSet* buffers = nullptr;
    std::unique_ptr<BufferSet> ownedBuffers;
    Sample* channelData[2] = { nullptr, nullptr };

private:
    void bindTo(const Port& source);
    void detachFromSource();
    void pushBindingOn();
    bool isChildOfOwner(const Port& other) const;

    static void addLink(std::vector<Port*>& links, Port* partner);
    static void removeLink(std::vector<Port*>& links, Port* partner);

    static constexpr size_t reservedLinks = 4;

    // Until a port is bound, its flag reads "no live signal".
    uint8_t unboundFlag = 0;
};

} // namespace veld
