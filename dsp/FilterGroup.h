#pragma once

#include "dsp/FilterWrapper.h"
#include "dsp/Modulation.h"
#include "dsp/Toggle2Ins.h"
#include <memory>

namespace veld
{

// The two filters and their routing. Serial and parallel routing use separate filter units, so
// each path keeps its own filter states; only the selected path runs.
class FilterGroup : public AudioNode
{
public:
    static constexpr int32_t filterCount = 2;

    explicit FilterGroup(AudioNode* parentNode);

    // Wires the children once the group's own ports are connected (the output needs its buffers
    // by then; it gets its own if nothing has been connected to it).
    void connectChildren();

    void process(int32_t n) override;

    Port<float>* cutoff[filterCount];                  // 1 x 512 each
    Port<float>* resonance[filterCount];               // 1 x 512 each
    Port<float>* filterType[filterCount];              // 1 x 1, one step per FilterType each
    Port<float>* routing;                              // 1 x 1, one step per FilterRouting
    Port<float>* filterVolume[filterCount];            // 1 x 1 each, parallel path only
    Port<float>* volumeLfo[filterCount][lfoCount];     // 1 x 512 each
    Port<float>* volumeAmount[filterCount][lfoCount];  // 1 x 1 each
    Port<float>* filterPan[filterCount];               // 1 x 1 each, parallel path only
    Port<float>* panLfo[filterCount][lfoCount];        // 1 x 512 each
    Port<float>* panAmount[filterCount][lfoCount];     // 1 x 1 each
    Port<float>* input;                                // 2 x 512
    Port<float>* output;                               // 2 x 512, written by the selector

private:
    std::unique_ptr<FilterWrapper> serialUnits[filterCount];
    std::unique_ptr<FilterWrapper> parallelUnits[filterCount];
    std::unique_ptr<MorvaneVolumeModulation> unitVolumes[filterCount];
    std::unique_ptr<MorvanePanModulation> unitPans[filterCount];
    std::unique_ptr<Add2Stereo> mixer;
    std::unique_ptr<Toggle2Ins> selector;
};

} // namespace veld
