/*
 * Loads VST3 and LV2 plug-ins through JUCE's format hosts, forces a stereo layout and prepares
 * them, then sets their controls: other makers' plug-ins by port symbol and text, the product's
 * hosted build by parameter index, copied from an engine. Each batch of new values is followed by
 * a process call with zero samples so the plug-in takes them in. `checkFiltering` then feeds a
 * prepared processor one second of fixed-seed noise and reports whether the output changed, stayed
 * finite and lost energy above 8 kHz.
 */
#include "HostedPlugins.h"

#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <cmath>
#include <random>

namespace veld::bench
{

PluginLoader::PluginLoader(const juce::StringArray& lv2Folders)
{
    juce::FileSearchPath paths;
    for (const auto& folder : lv2Folders)
        paths.add(juce::File(folder));
    // The extra folders are given to the LV2 format once, at construction, before any `loadLv2`
    // call looks a URI up.
    lv2.searchPathsForPlugins(paths, false, false);
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::load(juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier,
                                                              double sampleRate, int blockSize, juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> found;
    // When a file holds several plug-in types, only the first description found is instantiated.
    format.findAllTypesForFile(found, fileOrIdentifier);
    if (found.isEmpty())
    {
        error = "not found: " + fileOrIdentifier;
        return nullptr;
    }

    auto instance = format.createInstanceFromDescription(*found[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        return nullptr;

    // Stereo in, stereo out, as every contender runs.
    auto layout = instance->getBusesLayout();
    // Only the first bus of each direction is set to stereo; the result of `setBusesLayout` is not
    // checked, so the channel count test below is what rejects a plug-in that refused the layout.
    if (! layout.inputBuses.isEmpty())
        layout.inputBuses.getReference(0) = juce::AudioChannelSet::stereo();
    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference(0) = juce::AudioChannelSet::stereo();
    instance->setBusesLayout(layout);
    instance->setRateAndBufferSizeDetails(sampleRate, blockSize);
    instance->prepareToPlay(sampleRate, blockSize);
    // The totals count every bus, so a plug-in with a stereo main input and an extra mono
    // side-chain reports 3 inputs and is turned away.
    if (instance->getTotalNumInputChannels() != 2 || instance->getTotalNumOutputChannels() != 2)
    {
        error = "not stereo: " + fileOrIdentifier;
        return nullptr;
    }
    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::loadVst3(const juce::String& bundle, double sampleRate, int blockSize,
                                                                  juce::String& error)
{
    return load(vst3, bundle, sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::loadLv2(const juce::String& uri, double sampleRate, int blockSize,
                                                                 juce::String& error)
{
    return load(lv2, uri, sampleRate, blockSize, error);
}

namespace
{
    // JUCE's LV2 host names a control port's parameter "sym:" + its symbol.
    juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& symbol)
    {
        for (auto* parameter : plugin.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
                hosted != nullptr && hosted->getParameterID().fromLastOccurrenceOf(":", false, false) == symbol)
                return parameter;
        return nullptr;
    }

    // Lets the plug-in take in what was set, without processing a sample.
    void runEmpty(juce::AudioProcessor& plugin)
    {
        juce::AudioBuffer<float> empty(2, 0);
        juce::MidiBuffer midi;
        plugin.processBlock(empty, midi);
    }
} // namespace

bool applyPeerSettings(juce::AudioPluginInstance& plugin, const std::vector<PeerSetting>& settings, std::string& error)
{
    for (const auto& setting : settings)
    {
        auto* parameter = findParameter(plugin, setting.id);
        if (parameter == nullptr)
        {
            // Missing symbols are appended with ", " between them, and the loop goes on so that
            // all of them are reported.
            error += std::string(error.empty() ? "" : ", ") + "no control " + setting.id;
            continue;
        }
        // A plain number is turned into text and parsed by the plug-in, so 1000 for "freq" becomes
        // whatever normalised value the plug-in gives the text "1000".
        parameter->setValue(parameter->getValueForText(setting.label != nullptr ? juce::String(setting.label) : juce::String(setting.value)));
    }
    // A single empty run follows all settings, including when some controls were missing.
    runEmpty(plugin);
    // `error` is never cleared here, so text already in it also makes the result false.
    return error.empty();
}

bool copyProductParameters(AudioProcessor& source, juce::AudioPluginInstance& plugin, std::string& error)
{
    // A few dozen per run, as automation arrives; any LV2 host's message room takes that many.
    constexpr int32_t valuesPerRun = 48;

    // JUCE's LV2 host gives the product's IDs ("p" + index) as URIs that end in them; its VST3 host
    // shows the numeric VST3 IDs instead, so there the parameters are taken in order, checked by name.
    std::vector<juce::AudioProcessorParameter*> byIndex((size_t) ParameterIndex::parameterCount, nullptr);
    const auto& parameters = plugin.getParameters();
    for (int32_t position = 0; position < parameters.size(); ++position)
    {
        auto* parameter = parameters[position];
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
        const auto id = hosted != nullptr ? hosted->getParameterID().fromLastOccurrenceOf(":", false, false) : juce::String();
        int index = -1;
        if (id.startsWith("p") && id.substring(1).containsOnly("0123456789"))
            index = id.substring(1).getIntValue();
        else if (position < ParameterIndex::parameterCount && parameter->getName(256) == source.getParameterName(position))
            index = position;
        // Indices outside the product's range are dropped; if two host parameters map to one
        // index, the later one wins.
        if (index >= 0 && index < ParameterIndex::parameterCount)
            byIndex[(size_t) index] = parameter;
    }

    int32_t sinceRun = 0;
    for (int32_t index = 0; index < ParameterIndex::parameterCount; ++index)
    {
        auto* parameter = byIndex[(size_t) index];
        if (parameter == nullptr)
        {
            error = "parameter p" + std::to_string(index) + " missing";
            return false;
        }
        parameter->setValue(source.getParameter(index));
        // With 100 parameters, say, empty runs follow the 48th and 96th values, and the run after
        // the loop sends the last 4.
        if (++sinceRun == valuesPerRun)
        {
            runEmpty(plugin);
            sinceRun = 0;
        }
    }
    runEmpty(plugin);
    return true;
}

namespace
{
    // The RBJ high-pass at 8 kHz, Q 0.707, run twice: what is left is the band above 8 kHz.
    double highBandEnergy(const std::vector<float>& samples, double sampleRate)
    {
        // At 48 kHz, w = 2π·8000/48000 ≈ 1.047 rad; alpha uses Q 0.7071.
        const double w = 2.0 * M_PI * 8000.0 / sampleRate, alpha = std::sin(w) / (2.0 * 0.7071), c = std::cos(w);
        const double a0 = 1.0 + alpha;
        const double b0 = (1.0 + c) / 2.0 / a0, b1 = -(1.0 + c) / a0, b2 = b0, a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
        // Each of the two passes keeps its own delay state, making a fourth-order cascade.
        double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {}, energy = 0.0;
        for (size_t i = 0; i < samples.size(); ++i)
        {
            double v = samples[i];
            for (int pass = 0; pass < 2; ++pass)
            {
                const double y = b0 * v + b1 * x1[pass] + b2 * x2[pass] - a1 * y1[pass] - a2 * y2[pass];
                x2[pass] = x1[pass], x1[pass] = v, y2[pass] = y1[pass], y1[pass] = y;
                v = y;
            }
            // The first quarter is skipped while the filters settle: with 47616 samples, energy is
            // summed from sample 11905 on.
            if (i > samples.size() / 4) // past the start-up
                energy += v * v;
        }
        return energy;
    }
} // namespace

FilteringCheck checkFiltering(juce::AudioProcessor& processor, double sampleRate, int blockSize)
{
    // The count is truncated: 48000/512 gives 93 blocks, 47616 samples, a little under a second.
    const int blocks = (int) (sampleRate / blockSize); // one second
    // The fixed seed gives every processor checked the same noise.
    std::mt19937 random(777u);
    std::uniform_real_distribution<float> noise(-0.25f, 0.25f);

    std::vector<float> input, output;
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    FilteringCheck check;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const float sample = noise(random);
            // Both channels get the same sample, and only channel 0 of the output is read back.
            buffer.setSample(0, i, sample);
            buffer.setSample(1, i, sample);
            input.push_back(sample);
        }
        processor.processBlock(buffer, midi);
        for (int i = 0; i < blockSize; ++i)
        {
            const float sample = buffer.getSample(0, i);
            check.finite = check.finite && std::isfinite(sample);
            // `output.size()` is the position of the sample being read, since output grows in step
            // with the loop.
            check.differs = check.differs || sample != input[output.size()];
            output.push_back(sample);
        }
    }
    // The floor of 1e-30 keeps the ratio finite when the output is silent. An output keeping a
    // quarter of the input's high-band energy gives about 6.02 dB.
    check.highBandDropDb = 10.0 * std::log10(highBandEnergy(input, sampleRate) / std::max(highBandEnergy(output, sampleRate), 1.0e-30));
    return check;
}

} // namespace veld::bench
