/*
 * Builds each node on its parent's processing context and dispatcher, or at the root creates both
 * and owns them; each node owns the ports it adds.
 */
#include "dsp/AudioNode.h"

namespace veld
{

AudioNode::AudioNode(AudioNode* parentNode)
    : parent(parentNode)
{
    if (parent != nullptr)
    {
        math = parent->math;
        EventPoster::dispatcher = parent->getDispatcher();
    }
    else
    {
        ownedDispatcher = std::make_unique<EventDispatcher>(EventDispatcher::direct);
        ownedMath = std::make_unique<AudioMath>();
        math = ownedMath.get();
        EventPoster::dispatcher = ownedDispatcher.get();
    }
    // The responder side always shares the poster's dispatcher, whichever branch set it.
    EventResponder::dispatcher = EventPoster::dispatcher;
}

AudioNode::~AudioNode()
{
    // The ports are destroyed here, before the remaining member and base destructors run.
    ports.clear();
}

Port<float>* AudioNode::addInput(int32_t channels, int32_t length, int32_t steps)
{
    ports.push_back(std::make_unique<Port<float>>(this, Port<float>::Input, channels, length, steps));
    return ports.back().get();
}

Port<float>* AudioNode::addOutput(int32_t channels, int32_t length, int32_t steps)
{
    ports.push_back(std::make_unique<Port<float>>(this, Port<float>::Output, channels, length, steps));
    return ports.back().get();
}

} // namespace veld
