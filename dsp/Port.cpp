/*
 * Port linking: connect makes a downstream port share the upstream port's buffer set, so both read
 * and write the same samples, and it records the link on both sides. An output allocates its
 * buffers on its first connection. When a port is rebound, it passes the new buffers on to the
 * forwarded ports of its owner's child nodes. An input first drops the source it had, so it keeps
 * at most one.
 */
#include "dsp/Port.h"

#include "dsp/AudioNode.h"
#include <algorithm>

namespace veld
{

template <typename Sample>
void Port<Sample>::addLink(std::vector<Port*>& links, Port* partner)
{
    // Links stay free of duplicates, so connecting the same pair twice adds nothing.
    if (std::find(links.begin(), links.end(), partner) == links.end())
        links.push_back(partner);
}

template <typename Sample>
void Port<Sample>::removeLink(std::vector<Port*>& links, Port* partner)
{
    auto found = std::find(links.begin(), links.end(), partner);
    // Removing a partner that is not linked does nothing.
    if (found != links.end())
        links.erase(found);
}

template <typename Sample>
bool Port<Sample>::isChildOfOwner(const Port& other) const
{
    // A port whose owner is null never counts as a child.
    return other.owner != nullptr && other.owner->getParent() == owner;
}

template <typename Sample>
void Port<Sample>::allocateBuffers()
{
    ownedBuffers = std::make_unique<BufferSet>(channelCount, length);
    buffers = ownedBuffers.get();
    activeFlag = &buffers->active;
    channelData[0] = buffers->channels[0].data();
    // A mono port leaves its second channel pointer null.
    channelData[1] = channelCount > 1 ? buffers->channels[1].data() : nullptr;
}

template <typename Sample>
void Port<Sample>::bindTo(const Port& source)
{
    // Only the pointers are shared; ownedBuffers stays as it was.
    buffers = source.buffers;
    activeFlag = source.activeFlag;
    channelData[0] = source.channelData[0];
    channelData[1] = source.channelData[1];
}

// An input has at most one feeding source: unlink the forwarding parent port and the producing
// output that currently share its buffers.
template <typename Sample>
void Port<Sample>::detachFromSource()
{
    auto parentNode = owner != nullptr ? owner->getParent() : nullptr;

    for (auto* linked : inputLinks)
    {
        // The old source is found by its shared buffers, so this has to run before the new binding
        // replaces them.
        if (linked->owner == parentNode && sharesBuffersWith(*linked))
        {
            removeLink(inputLinks, linked);
            removeLink(linked->inputLinks, this);
            // The break is needed: erasing invalidates the range-for iterator.
            break;
        }
    }

    for (auto* linked : outputLinks)
    {
        if (sharesBuffersWith(*linked))
        {
            removeLink(outputLinks, linked);
            removeLink(linked->inputLinks, this);
            break;
        }
    }
}

// Children's inputs that this port forwards to follow its new buffers.
template <typename Sample>
void Port<Sample>::pushBindingOn()
{
    // Iterates over a copy, because connect can erase and add links while the loop runs.
    const auto links = inputLinks;
    for (auto* linked : links)
        if (isChildOfOwner(*linked))
            connect(*linked);
}

template <typename Sample>
void Port<Sample>::connect(Port& other)
{
    if (direction == Output && other.direction == Input)
    {
        // The buffers are created here the first time this output is connected.
        if (buffers == nullptr)
            allocateBuffers();

        // The old source is dropped first, while the input still holds its old buffers.
        other.detachFromSource();
        other.bindTo(*this);
        other.pushBindingOn();
        addLink(inputLinks, &other);
        addLink(other.outputLinks, this);
    }
    else if (direction == Input && other.direction == Input)
    {
        other.detachFromSource();
        other.bindTo(*this);
        other.pushBindingOn();
        addLink(inputLinks, &other);
        addLink(other.inputLinks, this);
    }
    else if (direction == Output && other.direction == Output)
    {
        // This output takes the other output's buffers, which must already exist.
        jassert (other.buffers != nullptr);
        bindTo(other);
        pushBindingOn();

        // Child outputs that feed this one are connected again, so they follow the new buffers.
        const auto links = outputLinks;
        for (auto* linked : links)
            if (isChildOfOwner(*linked))
                linked->connect(*this);

        addLink(outputLinks, &other);
        addLink(other.outputLinks, this);
    }
}

template <typename Sample>
int32_t Port<Sample>::stepIndex() const
{
    const float v = getValue();
    // The value (0 ... 1) is scaled by stepCount, and the small offset keeps a value just under a
    // step boundary in the higher step. Example: with stepCount 4, 0.75 gives 3.00004, so step 3.
    // A value of 1 gives 4, which the clamp turns into 3.
    const auto index = (int32_t) ((v + 0.00001f) * (float) stepCount);
    return std::min(index, stepCount - 1);
}

template <typename Sample>
void Port<Sample>::copyBuffersFrom(const Port& source)
{
    // Nothing is copied when both already share one set, or when either port is unbound.
    if (sharesBuffersWith(source) || buffers == nullptr || source.buffers == nullptr)
        return;

    // Only the channels both sides have are copied, each up to the shorter length.
    const auto channels = std::min(buffers->channels.size(), source.buffers->channels.size());
    for (size_t c = 0; c < channels; ++c)
    {
        auto& to = buffers->channels[c];
        const auto& from = source.buffers->channels[c];
        std::copy_n(from.begin(), std::min(to.size(), from.size()), to.begin());
    }
}

// Explicit instantiation for float samples.
template class Port<float>;

} // namespace veld
