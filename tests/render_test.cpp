/*
 * Runs the command-line renderer as a child process and checks its written audio against a
 * veld::AudioProcessor driven in-process the same way, demanding exact float equality sample for
 * sample. The Renderer fixture gives each test a fresh directory, runRenderer launches the tool
 * with one output stream captured, and noise supplies seeded, repeatable input. Each reference run
 * mirrors the renderer's setup in order: play head, prepareToPlay, state, parameter edits, then
 * blocks of the same size with the transport moved on after each. Other tests cover the demo mode,
 * the listings, saved states, and refusal of bad arguments with a one-line message and no output
 * file.
 */
#include "AudioFiles.h"
#include "HostStandIns.h"
#include "processor/AudioProcessor.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

// Silences deprecated-declaration warnings on GCC-like compilers for everything up to the matching
// end macro at the bottom of the file.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

using veld::test::readWav;
using veld::test::writeWav;

namespace
{
// Result of one renderer launch; exitCode stays -1 when the process could not be started, so any
// test expecting 0 fails with an empty output.
struct Run
{
    int exitCode = -1;
    juce::String output;
};

// The command is MORVANE_RENDER_PATH followed by the arguments. streams picks which of the child's
// outputs is captured: the tests pass stderr for messages and stdout for listings. Output is read
// until the child closes it, and the exit code is taken after waiting at most 60 seconds.
Run runRenderer(const juce::StringArray& arguments, int streams)
{
    juce::StringArray command { MORVANE_RENDER_PATH };
    command.addArray(arguments);
    juce::ChildProcess process;
    Run run;
    if (! process.start(command, streams))
        return run;
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    run.exitCode = (int) process.getExitCode();
    return run;
}

// Fills every channel with values in [-0.8, 0.8): nextFloat's [0, 1) is mapped to [-1, 1) and then
// scaled, so 0.5 gives 0 and 0.9 gives 0.64. The same seed always yields the same buffer, so the
// renderer and the reference process identical input.
juce::AudioBuffer<float> noise(int channels, int length, int seed)
{
    juce::AudioBuffer<float> audio(channels, length);
    juce::Random random(seed);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            audio.setSample(c, i, (random.nextFloat() * 2.0f - 1.0f) * 0.8f);
    return audio;
}

// Each test gets its own directory at a name taken from a TemporaryFile. SetUp creates it and
// TearDown removes it with all its files, so no output from one test can satisfy another test's
// existence checks.
class Renderer : public ::testing::Test
{
protected:
    juce::TemporaryFile folderName;
    juce::File folder;

    void SetUp() override
    {
        folder = folderName.getFile();
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    // Full path of a file in the test directory, in the form passed on the renderer's command
    // line.
    juce::String path(const char* name) const { return folder.getChildFile(name).getFullPathName(); }
};
} // namespace

TEST_F(Renderer, MatchesTheProcessorSampleForSample)
{
    const double rate = 48000.0;
    const int block = 700;
    // 5000 samples in blocks of 700 leave a final block of 100, since seven full blocks cover
    // 4900. The renderer must treat that short last block exactly as the reference loop does.
    const auto input = noise(2, 5000, 11);
    ASSERT_TRUE(writeWav(folder.getChildFile("in.wav"), input, rate));

    // A state holding an edited "Acid" as the current program.
    juce::MemoryBlock state;
    {
        // The state is captured from a separate processor so that the renderer and the reference
        // load the very same bytes.
        veld::AudioProcessor source;
        source.setCurrentProgram(21);
        source.setParameter(veld::ParameterIndex::filter1Res, 0.8f);
        source.getStateInformation(state);
        ASSERT_TRUE(folder.getChildFile("state.bin").replaceWithData(state.getData(), state.getSize()));
    }

    // "0=0.3" sets a parameter by index and "LFO 1 Loop Length=0.2" sets one by name. The
    // reference applies them as filter1Cutoff and lfo1LoopLength after loading the state, so both
    // forms must resolve to those parameters and override the state's values.
    const auto run = runRenderer({ "--state", path("state.bin"), "--set", "0=0.3", "--set", "LFO 1 Loop Length=0.2",
                                   "--tempo", "100", "--position", "2", "--block", juce::String(block),
                                   path("in.wav"), path("out.wav") },
                                 juce::ChildProcess::wantStdErr);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The renderer's stderr report must mention "realtime".
    EXPECT_TRUE(run.output.contains("realtime")) << run.output;

    veld::AudioProcessor processor;
    // The transport the renderer promises: playing at a fixed tempo from a position.
    veld::test::ScriptedPlayHead head(100.0, 2.0);
    processor.setPlayHead(&head);
    // prepareToPlay comes first, then the state, then the two edits. Because the edits come after
    // the state, they win over its values, as the renderer's --set does over --state.
    processor.prepareToPlay(rate, block);
    processor.setStateInformation(state.getData(), (int) state.getSize());
    processor.setParameter(veld::ParameterIndex::filter1Cutoff, 0.3f);
    processor.setParameter(veld::ParameterIndex::lfo1LoopLength, 0.2f);
    auto expected = input;
    juce::MidiBuffer midi;
    for (int start = 0; start < expected.getNumSamples(); start += block)
    {
        const int length = std::min(block, expected.getNumSamples() - start);
        // The view points into expected's own channel data at offset start, so processing happens
        // in place and expected ends up holding the reference output.
        juce::AudioBuffer<float> view(expected.getArrayOfWritePointers(), 2, start, length);
        processor.processBlock(view, midi);
        // Moves the scripted transport on by the samples just processed, so the next block sees
        // the following position.
        head.advance(length, rate);
    }

    double outRate = 0.0;
    const auto rendered = readWav(folder.getChildFile("out.wav"), &outRate);
    // The sample rate must come through the render unchanged.
    EXPECT_EQ(outRate, rate);
    ASSERT_EQ(rendered.getNumChannels(), 2);
    ASSERT_EQ(rendered.getNumSamples(), expected.getNumSamples());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ(rendered.getSample(c, i), expected.getSample(c, i)) << c << ":" << i;
}

// A transport script: the host's reports at the blocks where they change, carried forward in
// between (moving on from the report while playing, standing while stopped). Tremolo's volume LFO
// is locked to the song position, so a wrong tempo or position shows in the output.
TEST_F(Renderer, FollowsATransportScript)
{
    const double rate = 48000.0;
    // 60 blocks of 512 give 30720 samples, and every script line below falls on a multiple of 512.
    const int block = 512, blocks = 60;
    const auto input = noise(2, block * blocks, 3);
    ASSERT_TRUE(writeWav(folder.getChildFile("in.wav"), input, rate));

    // One transport report in the form the renderer's script takes: the block where it starts
    // (written out as a frame number), play state, tempo, quarter-note position and seconds.
    struct Line
    {
        int block;
        bool playing;
        double bpm, position, seconds;
    };
    // 5 + 1/3 has no short decimal form, so the outputs only match if every digit survives the
    // script. The stop at block 45 and the restart at 50, with an unchanged position, check that
    // the transport stands still while stopped.
    const Line lines[] = { { 0, true, 90.0, 8.0, 5.0 + 1.0 / 3.0 },
                           { 20, true, 90.0, 0.1, 0.1 },
                           { 30, true, 140.5, 17.25, 11.0 },
                           { 45, false, 60.0, 3.0, 2.0 },
                           { 50, true, 60.0, 3.0, 2.0 } };
    juce::String script = "# block boundaries of 512\n";
    for (const auto& line : lines)
    {
        char text[160];
        // %.17g writes enough significant digits for each double to read back exactly. The tab
        // before "stop", the trailing "# a change" comment and the blank line after each entry
        // check that the parser skips whitespace, comments and empty lines. Frames are block ×
        // 512; for example, the second line starts at frame 10240.
        std::snprintf(text, sizeof(text), "%d %s %.17g %.17g %.17g  # a change\n\n", line.block * block, line.playing ? "play" : "\tstop",
                      line.bpm, line.position, line.seconds);
        script << text;
    }
    ASSERT_TRUE(folder.getChildFile("transport.txt").replaceWithText(script));

    // No --tempo or --position is given, because the script supplies both.
    const auto run = runRenderer({ "--program", "8", "--block", juce::String(block), "--transport", path("transport.txt"), path("in.wav"),
                                   path("out.wav") },
                                 juce::ChildProcess::wantStdErr);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    veld::AudioProcessor processor;
    veld::test::ScriptedPlayHead head;
    processor.setPlayHead(&head);
    processor.prepareToPlay(rate, block);
    processor.setCurrentProgram(8);
    // Confirms that index 8 is still the program whose song-locked LFO this check relies on.
    ASSERT_EQ(processor.getProgramName(8), "Tremolo");
    auto expected = input;
    juce::MidiBuffer midi;
    const Line* line = lines;
    for (int b = 0; b < blocks; ++b)
    {
        // Steps to the next script line exactly at the block where it starts. The lines are in
        // rising block order, so one step at most per block is enough.
        if (line + 1 != std::end(lines) && line[1].block == b)
            ++line;
        // Carries the current line forward. since counts samples from the line's start: for block
        // 25 under the line at block 20, since = 2560, position = 0.1 + 2560 × 90 / (60 × 48000) =
        // 0.18 and seconds = 0.1 + 2560 / 48000 ≈ 0.1533. While stopped, position and seconds stay
        // as written.
        const int since = (b - line->block) * block;
        juce::AudioPlayHead::PositionInfo report;
        report.setBpm(line->bpm);
        report.setIsPlaying(line->playing);
        report.setPpqPosition(line->playing ? line->position + (double) since * line->bpm / (60.0 * rate) : line->position);
        report.setTimeInSeconds(line->playing ? line->seconds + (double) since / rate : line->seconds);
        // The report is scripted before processBlock, so this block sees it.
        head.script(report);
        juce::AudioBuffer<float> view(expected.getArrayOfWritePointers(), 2, b * block, block);
        processor.processBlock(view, midi);
    }

    const auto rendered = readWav(folder.getChildFile("out.wav"));
    ASSERT_EQ(rendered.getNumSamples(), expected.getNumSamples());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ(rendered.getSample(c, i), expected.getSample(c, i)) << c << ":" << i;
}

TEST_F(Renderer, DemoMonoInputListsAndSavedState)
{
    // With only one path given, the renderer writes one second of its demo there and also saves
    // its state. The test expects 44100 stereo samples.
    auto run = runRenderer({ "--seconds", "1", "--save-state", path("saved.bin"), path("demo.wav") }, juce::ChildProcess::wantStdErr);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto demo = readWav(folder.getChildFile("demo.wav"));
    EXPECT_EQ(demo.getNumChannels(), 2);
    EXPECT_EQ(demo.getNumSamples(), 44100);
    // A peak above 0.05 shows that the demo is not silence.
    EXPECT_GT(demo.getMagnitude(0, demo.getNumSamples()), 0.05f);
    EXPECT_EQ(folder.getChildFile("saved.bin").getSize(), 165252 + 8); // the programs and the selected one

    // Mono input feeds both channels: with "Init" the output is the input on both sides.
    const auto mono = noise(1, 3000, 5);
    ASSERT_TRUE(writeWav(folder.getChildFile("mono.wav"), mono, 44100.0));
    // The mono file is rendered at its own 44100 rate with program 31, which the program listing
    // below names Init.
    run = runRenderer({ "--program", "31", path("mono.wav"), path("mono-out.wav") }, juce::ChildProcess::wantStdErr);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto stereo = readWav(folder.getChildFile("mono-out.wav"));
    ASSERT_EQ(stereo.getNumChannels(), 2);
    for (int i = 0; i < mono.getNumSamples(); ++i)
    {
        ASSERT_EQ(stereo.getSample(0, i), mono.getSample(0, i));
        ASSERT_EQ(stereo.getSample(1, i), mono.getSample(0, i));
    }

    // The listing goes to stdout, one tab-separated line per parameter: index, name, a count, then
    // the choice names when there are any (11 of them for Filter 1Type). 1284 lines mean indices 0
    // to 1283, which is why "1284=0.5" is refused further down.
    run = runRenderer({ "--list-parameters" }, juce::ChildProcess::wantStdOut);
    ASSERT_EQ(run.exitCode, 0);
    juce::StringArray lines;
    // trimEnd drops the final newline so that it cannot add an empty entry to the count.
    lines.addLines(run.output.trimEnd());
    ASSERT_EQ(lines.size(), 1284);
    EXPECT_EQ(lines[2], "2\tFilter 1Type\t11\tOff | 6dB LP | 6dB HP | 12dB LP | 12dB HP | 12dB BP | 12dB Peak | 12dB Notch | 24dB LP | 24dB HP | 24dB BP");
    EXPECT_EQ(lines[0], "0\tFilter 1Cutoff\t0");
    EXPECT_EQ(lines[1283], "1283\tWave10.40 Type\t0");

    // 32 programs, indices 0 to 31, which matches the refusal of --program 32 further down.
    run = runRenderer({ "--list-programs" }, juce::ChildProcess::wantStdOut);
    lines.clear();
    lines.addLines(run.output.trimEnd());
    ASSERT_EQ(lines.size(), 32);
    EXPECT_EQ(lines[0], "0\tMake A Move");
    EXPECT_EQ(lines[31], "31\tInit");
}

// A state saved on program 8 with an edit renders as program 8 with the edit; the same state cut
// to its programs, as builds before the selected program was saved wrote it, renders the program
// the renderer starts on, as it always did.
TEST_F(Renderer, AStateBringsItsSelectedProgram)
{
    ASSERT_TRUE(writeWav(folder.getChildFile("in.wav"), noise(2, 20000, 9), 44100.0));
    // The cutoff edit is made by name on top of program 8. The same arguments later make the
    // direct render that the saved session must reproduce.
    const juce::StringArray edited { "--program", "8", "--set", "Filter 1Cutoff=0.3125" };
    auto save = edited;
    save.addArray({ "--save-state", path("session.bin"), path("in.wav"), path("saved.wav") });
    auto run = runRenderer(save, juce::ChildProcess::wantStdErr);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    juce::MemoryBlock session;
    ASSERT_TRUE(folder.getChildFile("session.bin").loadFileAsData(session));
    // The saved file must be 165252 + 8 bytes long; programs-only.bin keeps just the first 165252
    // of them.
    ASSERT_EQ(session.getSize(), 165252u + 8u);
    ASSERT_TRUE(folder.getChildFile("programs-only.bin").replaceWithData(session.getData(), 165252));

    const struct
    {
        const char* state;
        juce::StringArray sameAs;
    } cases[] { { "session.bin", edited }, { "programs-only.bin", { "--program", "0" } } };
    for (const auto& c : cases)
    {
        // from-state.wav and direct.wav are overwritten on each pass, so each comparison sees only
        // this case's renders.
        run = runRenderer({ "--state", path(c.state), path("in.wav"), path("from-state.wav") }, juce::ChildProcess::wantStdErr);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto direct = c.sameAs;
        direct.addArray({ path("in.wav"), path("direct.wav") });
        run = runRenderer(direct, juce::ChildProcess::wantStdErr);
        ASSERT_EQ(run.exitCode, 0) << run.output;

        const auto fromState = readWav(folder.getChildFile("from-state.wav")), expected = readWav(folder.getChildFile("direct.wav"));
        ASSERT_EQ(fromState.getNumSamples(), expected.getNumSamples()) << c.state;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                ASSERT_EQ(fromState.getSample(channel, i), expected.getSample(channel, i)) << c.state << ", sample " << i;
    }
}

TEST_F(Renderer, BadInputIsRefusedWithoutLeavingOutput)
{
    ASSERT_TRUE(writeWav(folder.getChildFile("in.wav"), noise(2, 100, 1), 44100.0));
    ASSERT_TRUE(writeWav(folder.getChildFile("four.wav"), noise(4, 100, 2), 44100.0));
    folder.getChildFile("text.wav").replaceWithText("not audio");
    // The two state files are raw int arrays in the machine's byte order; they differ in their
    // leading value and their length.
    const int newerVersion[] = { 7, 0 };
    folder.getChildFile("newer.bin").replaceWithData(newerVersion, sizeof(newerVersion));
    const int shortVersion6[] = { 6, 0, 0 };
    folder.getChildFile("short.bin").replaceWithData(shortVersion6, sizeof(shortVersion6));
    const char* const scripts[][2] = { { "fields.txt", "0 play 90 0\n" },
                                       { "late.txt", "512 play 90 0 0\n" },
                                       { "falling.txt", "0 play 90 0 0\n1024 stop 90 0 0\n512 play 90 0 0\n" },
                                       { "between.txt", "0 play 90 0 0\n700 stop 90 0 0\n" },
                                       { "pause.txt", "0 pause 90 0 0\n" },
                                       { "tempo.txt", "0 play 0 0 0\n" },
                                       { "nan.txt", "0 play 90 nan 0\n" },
                                       { "empty.txt", "# nothing\n" } };
    for (const auto& script : scripts)
        folder.getChildFile(script[0]).replaceWithText(script[1]);

    const auto in = path("in.wav");
    struct Case
    {
        juce::StringArray arguments;
        const char* expected;
    };
    // The last case uses late.txt, whose own error would read differently. The only accepted
    // message is therefore the conflict with --tempo.
    const Case cases[] = {
        { { path("missing.wav") }, "no such file" },
        { { path("text.wav") }, "not an audio file" },
        { { path("four.wav") }, "4 channels" },
        { { "--frobnicate", in }, "unknown option" },
        { { "--set", "1284=0.5", in }, "no parameter" },
        { { "--set", "Filter 9Cutoff=0.5", in }, "no parameter" },
        { { "--set", "0=1.5", in }, "from 0 to 1" },
        { { "--set", "0=abc", in }, "from 0 to 1" },
        { { "--block", "0", in }, "block size" },
        { { "--block", "65537", in }, "block size" },
        { { "--program", "32", in }, "program" },
        { { "--state", path("missing.bin"), in }, "cannot read state" },
        { { "--state", path("newer.bin"), in }, "newer version" },
        { { "--state", path("short.bin"), in }, "Unable to load bank" },
        { { "--transport", path("missing.txt"), in }, "cannot read transport file" },
        { { "--transport", path("fields.txt"), in }, "line 1: expected FRAME play|stop BPM POSITION SECONDS" },
        { { "--transport", path("late.txt"), in }, "first line must be at frame 0" },
        { { "--transport", path("falling.txt"), in }, "line 3: frames must rise" },
        { { "--transport", path("between.txt"), in }, "not at a block boundary" },
        { { "--transport", path("pause.txt"), in }, "play or stop" },
        { { "--transport", path("tempo.txt"), in }, "tempo must be" },
        { { "--transport", path("nan.txt"), in }, "must be numbers" },
        { { "--transport", path("empty.txt"), in }, "no transport lines" },
        { { "--transport", path("late.txt"), "--tempo", "90", in }, "cannot be combined with --tempo" },
    };
    for (const auto& c : cases)
    {
        auto arguments = c.arguments;
        // Every case gets out.wav as its final path, so the renderer always has an output that it
        // must not create.
        arguments.add(path("out.wav"));
        const auto run = runRenderer(arguments, juce::ChildProcess::wantStdErr);
        EXPECT_NE(run.exitCode, 0) << arguments.joinIntoString(" ");
        EXPECT_TRUE(run.output.contains(c.expected)) << arguments.joinIntoString(" ") << " said: " << run.output;
        // After trimming, the message must fit on a single line.
        EXPECT_EQ(run.output.trim().indexOfChar('\n'), -1) << "one line: " << run.output;
        // The directory is shared by all cases, so a leftover out.wav would also fail every later
        // case.
        EXPECT_FALSE(folder.getChildFile("out.wav").exists()) << arguments.joinIntoString(" ");
    }
}

// Ends the warning suppression opened at the top of the file.
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
