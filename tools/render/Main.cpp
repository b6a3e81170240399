// morvane-render: renders an audio file, or a built-in demo, through the effect with the host's
// transport simulated, and writes a 32-bit float WAV.

#include "DemoSong.h"
#include "RenderOptions.h"
#include "TransportScript.h"
#include "processor/AudioProcessor.h"
#include "processor/ParameterTable.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <juce_audio_formats/juce_audio_formats.h>
#include <unistd.h>

using namespace veld;
using namespace veld::render;

namespace
{
// Prints the message under the tool's name on stderr and returns exit status 1, so callers can
// write return fail(...).
int fail(const juce::String& message)
{
    std::fprintf(stderr, "morvane-render: %s\n", message.toRawUTF8());
    return 1;
}

// Plays the part of the host's transport: playing (unless stopped) at a fixed tempo from a start
// position, moved on by every block rendered; or, with a transport script, the host's last report,
// moved on since the block it came in the way the plug-in carries a report forward in a host that
// reports only changes, so that a render follows such a host bit for bit.
class RenderPlayHead : public juce::AudioPlayHead
{
public:
    // The tempo, start, playing and ticks values are used only when the script is empty.
    RenderPlayHead(const RenderOptions& options, double rate, std::vector<TransportChange> scriptToUse)
        : tempo(options.tempo), start(options.position), playing(! options.stopped), sampleRate(rate), ticks(options.ticksPerQuarterNote),
          script(std::move(scriptToUse))
    {
    }

    // Without a script, the position in quarter notes is the start plus the samples rendered so
    // far converted at the fixed tempo: at 120 bpm and 44100 Hz, 22050 samples after a start of 4
    // it reports 5.
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! script.empty())
            return scriptedPosition();

        PositionInfo info;
        info.setBpm(tempo);
        info.setIsPlaying(playing);
        const double position = start + (double) samplesDone * tempo / (60.0 * sampleRate);
        // With ticks set, the position snaps to the nearest tick: with 1920 ticks, 0.50003 becomes
        // 960 / 1920 = 0.5.
        info.setPpqPosition(ticks > 0 ? std::round(position * ticks) / ticks : position);
        // The time counts from the start position at the fixed tempo, so a start of 4 quarter
        // notes at 120 bpm begins at 2 s.
        info.setTimeInSeconds(start * 60.0 / tempo + (double) samplesDone / sampleRate);
        info.setTimeSignature(TimeSignature {});
        return info;
    }

    // Advanced by renderToFile after each block, so while processBlock runs it holds the first
    // sample of the current block.
    int64_t samplesDone = 0;

private:
    PositionInfo scriptedPosition() const
    {
        // The last change at or before this block; the first is at frame 0.
        const auto after = std::upper_bound(script.begin(), script.end(), samplesDone,
                                            [](int64_t frame, const TransportChange& change) { return frame < change.frame; });
        const auto& change = *(after - 1);
        const int64_t since = samplesDone - change.frame;

        PositionInfo info;
        info.setBpm(change.bpm);
        info.setIsPlaying(change.playing);
        info.setTimeSignature(TimeSignature {});
        // While playing, the report moves on at the change's own tempo: a change at frame 0 with
        // position 8 at 120 bpm gives, at 44100 Hz and samplesDone 44100, position 10 and its
        // seconds plus 1.
        if (change.playing)
        {
            info.setPpqPosition(change.position + (double) since * change.bpm / (60.0 * sampleRate));
            info.setTimeInSeconds(change.seconds + (double) since / sampleRate);
        }
        else
        {
            // Stopped, the reported position and time stay where the change put them.
            info.setPpqPosition(change.position);
            info.setTimeInSeconds(change.seconds);
        }
        return info;
    }

    const double tempo, start;
    const bool playing;
    const double sampleRate;
    const int ticks;
    const std::vector<TransportChange> script;
};

// Collects the messages the processor posts for the user, such as a rejected state.
class MessageCatcher : public EventResponder
{
public:
    // Subscribes to the processor's message events, so that a state the processor rejects can be
    // reported by renderToFile.
    explicit MessageCatcher(EventDispatcher* processorDispatcher) : EventResponder(processorDispatcher)
    {
        subscribe(infoCategory, InfoCode::message);
    }

    // Only the latest message is kept; renderToFile checks it right after loading a state.
    void respond(const Event& event) override { lastMessage = static_cast<const InfoEvent&>(event).text; }

    juce::String lastMessage;
};

// Peak and RMS across all channels, summed over any number of add calls.
struct Level
{
    float peak = 0.0f;
    double sumOfSquares = 0.0;
    int64_t samples = 0;

    void add(const juce::AudioBuffer<float>& buffer, int start, int length)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            const float* data = buffer.getReadPointer(c, start);
            for (int i = 0; i < length; ++i)
            {
                peak = std::max(peak, std::abs(data[i]));
                sumOfSquares += (double) data[i] * data[i];
            }
        }
        // Counts channel-samples, so the RMS averages over every channel's samples together.
        samples += (int64_t) length * buffer.getNumChannels();
    }

    juce::String describe() const
    {
        // A gain of 0.5 gives "-6.0"; zero gives "-inf" rather than the log of 0.
        auto dB = [](double gain) { return gain > 0.0 ? juce::String(20.0 * std::log10(gain), 1) : juce::String("-inf"); };
        const double rms = samples > 0 ? std::sqrt(sumOfSquares / (double) samples) : 0.0;
        return "peak " + dB(peak) + " dBFS, RMS " + dB(rms) + " dBFS";
    }
};

// On success the buffer is always stereo and rate holds the file's sample rate; on failure error
// holds a one-line message.
bool readInput(const juce::File& file, juce::AudioBuffer<float>& audio, double& rate, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot read '" + file.getFullPathName() + "': no such file";
        return false;
    }
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr)
    {
        error = "cannot read '" + file.getFullPathName() + "': not an audio file in a format this program reads";
        return false;
    }
    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = "'" + file.getFullPathName() + "' has " + juce::String(reader->numChannels) + " channels; only mono and stereo are supported";
        return false;
    }
    // AudioBuffer sizes are int, so longer files cannot be held in one buffer.
    if (reader->lengthInSamples > (int64_t) std::numeric_limits<int>::max() || reader->sampleRate <= 0.0)
    {
        error = "'" + file.getFullPathName() + "' is too long or has no sample rate";
        return false;
    }
    const int length = (int) reader->lengthInSamples;
    audio.setSize(2, length);
    audio.clear();
    if (! reader->read(&audio, 0, length, 0, true, true))
    {
        error = "cannot read the samples of '" + file.getFullPathName() + "'";
        return false;
    }
    // A mono file's channel is copied into channel 1, so the processor always gets stereo.
    if (reader->numChannels == 1)
        audio.copyFrom(1, 0, audio, 0, 0, length);
    rate = reader->sampleRate;
    return true;
}

// Writes beside the output first, so that a failed run leaves no partial file under its name.
bool writeOutput(const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, juce::String& error)
{
    // A hidden sibling, ".out.wav.partial" for "out.wav", in the same directory, so the move below
    // stays within one directory.
    const auto partial = file.getSiblingFile("." + file.getFileName() + ".partial");
    file.getParentDirectory().createDirectory();
    {
        std::unique_ptr<juce::FileOutputStream> stream(partial.createOutputStream());
        if (stream == nullptr || stream->failedToOpen())
        {
            error = "cannot write '" + file.getFullPathName() + "'";
            return false;
        }
        // Empties any partial file left over from an earlier run, because juce opens an existing
        // file for appending.
        stream->setPosition(0);
        stream->truncate();
        juce::WavAudioFormat wav;
        // Two channels at 32 bits per sample at the audio's own rate.
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), rate, 2, 32, {}, 0));
        if (writer == nullptr)
        {
            partial.deleteFile();
            error = "cannot write a WAV file at " + juce::String(rate) + " Hz";
            return false;
        }
        stream.release(); // the writer owns it now
        if (! writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()))
        {
            // The writer is destroyed first so that it lets go of the stream before the file is
            // deleted.
            writer.reset();
            partial.deleteFile();
            error = "cannot write '" + file.getFullPathName() + "'";
            return false;
        }
    }
    // The writer was destroyed at the closing brace above, which finishes the WAV and closes the
    // file; only then is it moved onto the output name.
    if (! partial.moveFileTo(file))
    {
        partial.deleteFile();
        error = "cannot write '" + file.getFullPathName() + "'";
        return false;
    }
    return true;
}

// A parameter named by its index or by its exact name; -1 when there is none.
// A parameter's index, given as its index or its exact host name; -1 for neither.
int findParameter(const juce::String& key)
{
    // A string of digits is read as an index; anything else, such as "-1" or "3 ", is looked up by
    // name.
    const int count = veld::ParameterIndex::parameterCount;
    if (key.containsOnly("0123456789") && key.isNotEmpty())
    {
        const int index = key.getIntValue();
        // An index must be below parameterCount and have at most five digits, so long digit
        // strings are turned away rather than converted.
        return index < count && key.length() <= 5 ? index : -1;
    }
    for (int i = 0; i < count; ++i)
        if (veld::ParameterTable::parameterName(i) == key)
            return i;
    return -1;
}

// One line per program: its index, a tab and its name.
int listPrograms(veld::AudioProcessor& processor)
{
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        std::printf("%d\t%s\n", i, processor.getProgramName(i).toRawUTF8());
    return 0;
}

// Index, name and number of choices of every parameter, and the names of the choices.
int listParameters()
{
    for (int i = 0; i < veld::ParameterIndex::parameterCount; ++i)
    {
        // choices is null for a parameter without named choices, and then the line ends after the
        // step count.
        const auto row = veld::ParameterTable::row(i);
        juce::StringArray choices;
        for (int c = 0; row.choices != nullptr && c < row.choices->count; ++c)
            choices.add(row.choices->names[c]);
        const auto line = juce::String(i) + "\t" + veld::ParameterTable::parameterName(i) + "\t" + juce::String(row.steps)
                        + (choices.isEmpty() ? juce::String() : "\t" + choices.joinIntoString(" | "));
        std::printf("%s\n", line.toRawUTF8());
    }
    return 0;
}

// Reads the script, the input and the state before making the processor, so that a bad file fails
// before any work; then loads the state, program and --set values in that order, renders block by
// block in place, writes the WAV and optionally saves the state.
int renderToFile(const RenderOptions& options)
{
    juce::String error;
    std::vector<TransportChange> script;
    // A default-constructed File means the option was not given.
    if (options.transportFile != juce::File())
    {
        const auto name = options.transportFile.getFullPathName();
        if (! options.transportFile.existsAsFile())
            return fail("cannot read transport file '" + name + "'");
        // The block size is passed so that every change is checked to fall on a block boundary.
        const auto parsed = parseTransportScript(options.transportFile.loadFileAsString(), options.blockSize, error);
        if (! parsed)
            return fail("transport file '" + name + "', " + error);
        script = *parsed;
    }

    juce::AudioBuffer<float> audio;
    double rate = 44100.0;
    if (options.input != juce::File())
    {
        if (! readInput(options.input, audio, rate, error))
            return fail(error);
    }
    else
        audio = makeDemoSong(rate, script.empty() ? options.tempo : script.front().bpm, options.demoSeconds);

    juce::MemoryBlock state;
    if (options.stateFile != juce::File() && ! options.stateFile.loadFileAsData(state))
        return fail("cannot read state file '" + options.stateFile.getFullPathName() + "'");

    veld::AudioProcessor processor;
    // Subscribed before the state is loaded, so a message posted while loading it is caught.
    MessageCatcher messages(processor.getDispatcher());
    RenderPlayHead playHead(options, rate, script);
    // The play head is in place before prepareToPlay and before any block is processed.
    processor.setPlayHead(&playHead);
    processor.prepareToPlay(rate, options.blockSize);

    if (options.stateFile != juce::File())
    {
        // Loaded after prepareToPlay; a message posted during the load is taken as a rejected
        // state and ends the run.
        processor.setStateInformation(state.getData(), (int) state.getSize());
        if (messages.lastMessage.isNotEmpty())
            return fail(messages.lastMessage);
    }
    // The program is set after the state, and the --set values after both, so each later step
    // overrides the one before.
    if (options.program)
        processor.setCurrentProgram(*options.program);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    for (const auto& setting : options.settings)
    {
        const int index = findParameter(setting.parameter);
        if (index < 0)
            return fail("no parameter '" + setting.parameter + "' (give an index from 0 to " + juce::String(processor.getNumParameters() - 1) + " or an exact name)");
        // The value is the 0 to 1 number that parseOptions checked.
        processor.setParameter(index, setting.value);
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    Level inputLevel, outputLevel;
    // Measured before processing, because processing overwrites the audio in place.
    inputLevel.add(audio, 0, audio.getNumSamples());

    // Progress is drawn only on a terminal and only for more than 30 seconds of audio.
    const bool showProgress = isatty(fileno(stderr)) && audio.getNumSamples() > rate * 30.0;
    const auto began = std::chrono::steady_clock::now();
    juce::MidiBuffer midi;
    const int total = audio.getNumSamples();
    for (int start = 0; start < total; start += options.blockSize)
    {
        const int length = std::min(options.blockSize, total - start);
        // The block points into the audio buffer's own memory, so processBlock writes its output
        // straight into audio without a copy.
        float* channels[2] = { audio.getWritePointer(0, start), audio.getWritePointer(1, start) };
        juce::AudioBuffer<float> block(channels, 2, length);
        processor.processBlock(block, midi);
        // Moved on after the block, so the play head reports the block's first sample while it is
        // processed.
        playHead.samplesDone += length;
        // Updated every 256 blocks, which at 512 samples is about every 3 s of audio at 44100 Hz.
        if (showProgress && (start / options.blockSize) % 256 == 0)
            std::fprintf(stderr, "\rrendering %3d%%", (int) (100.0 * start / total));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (showProgress)
        std::fprintf(stderr, "\rrendering 100%%\n");
    processor.releaseResources();
    outputLevel.add(audio, 0, total);

    // The state is saved only after the output is written, so a failed write leaves no state file
    // either.
    if (! writeOutput(options.output, audio, rate, error))
        return fail(error);

    if (options.saveStateFile != juce::File())
    {
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        if (! options.saveStateFile.replaceWithData(saved.getData(), saved.getSize()))
            return fail("cannot write state file '" + options.saveStateFile.getFullPathName() + "'");
    }

    // Realtime is audio length over wall time: 8 s rendered in 0.1 s is 80x.
    const double duration = total / rate;
    std::fprintf(stderr, "rendered %.2f s at %.0f Hz: input %s; output %s; took %.3f s, %.0fx realtime\n",
                 duration, rate, inputLevel.describe().toRawUTF8(), outputLevel.describe().toRawUTF8(),
                 seconds, seconds > 0.0 ? duration / seconds : 0.0);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));

    // Help is checked before parsing, so it works even next to options that would not parse.
    if (args.contains("--help") || args.contains("-h"))
    {
        std::fputs(usage, stdout);
        return 0;
    }

    juce::String error;
    const auto options = parseOptions(args, error);
    if (! options)
    {
        return fail(error + " (see morvane-render --help)");
    }

    // juce is set up only after the command line is known to be valid.
    juce::ScopedJuceInitialiser_GUI juce;
    if (options->listParameters)
        return listParameters();
    if (options->listPrograms)
    {
        // A processor is made only to ask it for its program names.
        veld::AudioProcessor processor;
        return listPrograms(processor);
    }
    return renderToFile(*options);
}
