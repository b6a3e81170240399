#pragma once

#include "dsp/AudioMath.h"
#include "dsp/Port.h"
#include "events/EventDispatcher.h"

namespace veld
{

// A node of the signal graph. The root creates and owns the tree's dispatcher and processing
// context; every other node borrows them from its parent.
class AudioNode : public EventPoster, public EventResponder
{
public:
    explicit AudioNode(AudioNode* parentNode);
    ~AudioNode() override;

    AudioNode(const AudioNode&) = delete;
    AudioNode& operator=(const AudioNode&) = delete;

    // Computes n samples, 0 <= n <= maxBlockLength. A call with 0 does per-block work only.
    virtual void process(int32_t n) { juce::ignoreUnused(n); }

    Port<float>* addInput(int32_t channels, int32_t length, int32_t steps = 0);
    Port<float>* addOutput(int32_t channels, int32_t length, int32_t steps = 0);

    AudioMath* getMath() const { return math; }
    AudioNode* getParent() const { return parent; }
    EventDispatcher* getDispatcher() const { return EventPoster::dispatcher; }
    const std::vector<std::unique_ptr<Port<float>>>& getPorts() const { return ports; }

protected:
    AudioMath* math;

private:
    AudioNode* parent;
    std::vector<std::unique_ptr<Port<float>>> ports;
    std::unique_ptr<EventDispatcher> ownedDispatcher;
    std::unique_ptr<AudioMath> ownedMath;
};

} // namespace veld
