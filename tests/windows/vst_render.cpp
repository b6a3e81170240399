// A VST 2.4 host of the tests' own, on the C interface alone: renders a WAV file through
// MorvaneVst once per factory program, each in a fresh effect, in blocks of 512 with the transport playing at TEMPO from
// position 0, as morvane-render does with --program N --tempo TEMPO, and writes OUTDIR/program-NN.wav
// (32-bit float).
//
// usage: veld_vst_render MODULE INPUT.wav OUTDIR TEMPO

#include "PluginLibrary.h"
#include "plugin/vst2sdk/pluginterfaces/vst2.x/aeffectx.h"

#include <cstdio>
#include <juce_audio_formats/juce_audio_formats.h>
#include <vector>

namespace
{
// The one timing record shared by the callback and main: main refills it before each block, and
// audioMasterGetTime hands its address to the effect.
VstTimeInfo timeInfo {};

// Only the version and time requests get an answer; every other opcode gets 0.
intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode)
    {
        case audioMasterVersion:
            return kVstVersion;
        case audioMasterGetTime:
            return reinterpret_cast<intptr_t>(&timeInfo);
        default:
            return 0;
    }
}

// Prints the message to standard error after the tool's name and returns exit status 1, so main
// can return its result directly.
int fail(const juce::String& message)
{
    std::fprintf(stderr, "veld_vst_render: %s\n", message.toRawUTF8());
    return 1;
}

// Writes a 2-channel, 32-bit WAV at the given rate. Returns false when the file cannot be opened,
// no writer can be made, or the write fails.
bool writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    // Deleting first keeps a new render from being added after the bytes of an old file, because a
    // JUCE FileOutputStream starts at the end of an existing file.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream(file.createOutputStream().release());
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), rate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;
    // The stream is handed over only once a writer exists; on the failure return above, the
    // unique_ptr still frees it.
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return fail("usage: veld_vst_render MODULE INPUT.wav OUTDIR TEMPO");
    // getDoubleValue gives 0 for text that is not a number, so such a TEMPO fails this check along
    // with zero and negative values.
    const double tempo = juce::String(argv[4]).getDoubleValue();
    if (tempo <= 0.0)
        return fail(juce::String("bad tempo: ") + argv[4]);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(juce::File(argv[2])));
    if (reader == nullptr)
        return fail(juce::String("cannot read ") + argv[2]);
    const double rate = reader->sampleRate;
    // The input is always read as two channels; the right channel is read from the file only when
    // it has more than one.
    juce::AudioBuffer<float> input(2, (int) reader->lengthInSamples);
    reader->read(&input, 0, input.getNumSamples(), 0, true, reader->numChannels > 1);
    const juce::File outputs(argv[3]);
    if (! outputs.createDirectory())
        return fail(juce::String("cannot make ") + argv[3]);

    const veld::test::PluginLibrary module(argv[1]);
    if (! module.isLoaded())
        return fail(module.loadError());
    auto pluginMain = module.function<AEffect*(audioMasterCallback)>("VSTPluginMain");
    if (pluginMain == nullptr)
        return fail("the module exports no VSTPluginMain");

    constexpr int blockSize = 512;
    // No bound at the loop's head: each fresh effect reports numPrograms, and the loop returns
    // after writing the last program's file. With 32 programs, program 31 writes program-32.wav
    // and returns 0.
    for (int32_t program = 0;; ++program)
    {
        // A fresh effect for each program, as morvane-render starts from one.
        AEffect* effect = pluginMain(hostCallback);
        if (effect == nullptr)
            return fail("no effect from VSTPluginMain");
        // Every call made through this helper passes a null pointer argument.
        const auto dispatch = [effect](int32_t opcode, int32_t index = 0, intptr_t value = 0, float opt = 0.0f) {
            return effect->dispatcher(effect, opcode, index, value, nullptr, opt);
        };
        dispatch(effOpen);
        const int32_t programs = effect->numPrograms;
        // The sample rate travels in the float argument, the block size and the program number in
        // the value argument.
        dispatch(effSetSampleRate, 0, 0, (float) rate);
        dispatch(effSetBlockSize, 0, blockSize);
        dispatch(effSetProgram, 0, program);
        // Turning the effect on comes after the rate, block size and program are set, and it is
        // turned off again before effClose.
        dispatch(effMainsChanged, 0, 1);

        juce::AudioBuffer<float> output(2, input.getNumSamples());
        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            // The last block may be short: 1000 samples give blocks of 512 at 0 and 488 at 512.
            const int length = std::min(blockSize, input.getNumSamples() - start);
            // Clearing the record each block leaves nothing from the last block behind.
            timeInfo = {};
            timeInfo.samplePos = (double) start;
            timeInfo.sampleRate = rate;
            timeInfo.tempo = tempo;
            // Quarter notes elapsed are seconds × tempo / 60. At 120 BPM and 44100 Hz, start 22050
            // gives 22050 × 120 / (60 × 44100) = 1.0.
            timeInfo.ppqPos = (double) start * tempo / (60.0 * rate);
            timeInfo.timeSigNumerator = 4;
            timeInfo.timeSigDenominator = 4;
            timeInfo.flags = kVstTransportPlaying | kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid;
            // The pointers are offset by start, so each block is read from and written to its own
            // place in the whole-file buffers.
            float* in[] = { input.getWritePointer(0, start), input.getWritePointer(1, start) };
            float* out[] = { output.getWritePointer(0, start), output.getWritePointer(1, start) };
            effect->processReplacing(effect, in, out, length);
        }
        dispatch(effMainsChanged, 0, 0);
        dispatch(effClose);

        // File numbers count from 1 with two digits: program 0 writes program-01.wav.
        const auto file = outputs.getChildFile(juce::String::formatted("program-%02d.wav", program + 1));
        if (! writeWav(file, output, rate))
            return fail("cannot write " + file.getFullPathName());
        if (program + 1 == programs)
            return 0;
    }
}
