#pragma once

#include "dsp/AudioNode.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace veld::test
{

struct RootNode : AudioNode
{
    RootNode() : AudioNode(nullptr) {}
};

// A producer whose output buffers the test writes directly, as an oscillator or a parameter would.
struct Source : AudioNode
{
    Source(AudioNode* parentNode, int32_t channels, int32_t length)
        : AudioNode(parentNode), out(addOutput(channels, length))
    {
        out->allocateBuffers();
    }

    Source& fill(float v)
    {
        for (int32_t c = 0; c < out->channelCount; ++c)
            std::fill_n(out->getChannel(c), out->length, v);
        return *this;
    }

    Source& fill(const std::vector<float>& samples, int32_t channel = 0)
    {
        std::copy(samples.begin(), samples.end(), out->getChannel(channel));
        return *this;
    }

    Source& live(bool isLive)
    {
        out->setActive(isLive);
        return *this;
    }

    std::vector<float> channel(int32_t c) const
    {
        return std::vector<float>(out->getChannel(c), out->getChannel(c) + out->length);
    }

    Port<float>* const out;
};

// Makes and keeps the sources of one test.
struct Sources
{
    explicit Sources(AudioNode& rootNode) : root(rootNode) {}

    // A one-sample value, as a parameter's output holds it.
    Source& value(float v) { return add(1, 1).fill(v); }
    // A control signal of one chunk.
    Source& control(float v, bool isLive = false) { return add(1, maxBlockLength).fill(v).live(isLive); }
    // A stereo audio signal.
    Source& audio() { return add(2, maxBlockLength).live(true); }

    Source& add(int32_t channels, int32_t length)
    {
        sources.push_back(std::make_unique<Source>(&root, channels, length));
        return *sources.back();
    }

    AudioNode& root;
    std::vector<std::unique_ptr<Source>> sources;
};

// Reproducible full-scale noise.
inline std::vector<float> noise(uint32_t seed, float low = -1.0f, float high = 1.0f, int32_t length = maxBlockLength)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(low, high);
    std::vector<float> samples((size_t) length);
    for (auto& s : samples)
        s = distribution(generator);
    return samples;
}

inline std::vector<float> samplesOf(const Port<float>& port, int32_t channel, int32_t n = maxBlockLength)
{
    return std::vector<float>(port.getChannel(channel), port.getChannel(channel) + n);
}

} // namespace veld::test
