// Drives the processor with the calls a host makes, decoded from the fuzzer's bytes: set a
// parameter, switch programs, rename one, process a block of any length with noise, DC, silence
// or a NaN or infinite sample, change the sample rate or the transport, save the state, load the
// saved state, load garbage. Besides the sanitizers' own checks it aborts when an output sample is
// not finite (a bad input sample must be silenced, not passed on), when a parameter leaves 0 ... 1,
// when a refused state changed a parameter, and when loading a saved state does not give back the
// program that was current and every parameter value it was saved with.

#include "processor/AudioProcessor.h"
#include "tests/HostStandIns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace veld;
using veld::AudioProcessor;

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
class Bytes
{
public:
    Bytes(const uint8_t* dataToUse, size_t sizeToUse) : data(dataToUse), size(sizeToUse) {}

    bool isEmpty() const { return position >= size; }
    size_t remaining() const { return size - position; }

    uint8_t byte() { return position < size ? data[position++] : 0; }
    uint16_t word() { return (uint16_t) (byte() | (byte() << 8)); }

    template <typename T>
    T raw()
    {
        uint8_t bytes[sizeof(T)] = {};
        for (auto& b : bytes)
            b = byte();
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // Up to `count` bytes, fewer at the end of the input.
    std::vector<uint8_t> take(size_t count)
    {
        count = std::min(count, remaining());
        std::vector<uint8_t> taken(data + position, data + position + count);
        position += count;
        return taken;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

// Aborts, naming the line of the check, when the condition does not hold.
void check(bool condition, int line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "host_fuzzer.cpp:%d: check failed\n", line);
    std::abort();
}

// A float a host might send: mostly in or near 0 ... 1, sometimes anything at all.
float parameterValue(Bytes& bytes)
{
    if (bytes.byte() % 8 == 0)
        return bytes.raw<float>();
    return (float) bytes.word() / 65535.0f * 1.5f - 0.25f;
}

double sampleRate(Bytes& bytes)
{
    static const double rates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0,
                                    48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };
    const uint8_t pick = bytes.byte();
    if (pick < 240)
        return rates[pick % std::size(rates)];
    if (pick < 250)
        return 8000.0 + (double) bytes.word() / 65535.0 * 376000.0;
    return bytes.raw<double>(); // 0, negative, NaN, tiny or huge: must be refused or survived
}

double transportValue(Bytes& bytes)
{
    static const double values[] = { 0.0, 1.0, 120.0, -120.0, 1.0e6, 1.0e300, -1.0e300,
                                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(), 7.5, 1234.5678 };
    const uint8_t pick = bytes.byte();
    if (pick < 200)
        return values[pick % std::size(values)];
    return bytes.raw<double>();
}

// One processor for every input, as building one costs more than most inputs. Each input starts
// from the state the processor had when it was built (its document, program 0, 44.1 kHz, a
// transport at 120 BPM); only the filters' and LFOs' running states carry over, which the checks
// do not depend on. A crash file run by itself meets a new processor.
struct Session
{
    Session()
    {
        processor.setPlayHead(&playHead);
        processor.getStateInformation(initialState);
    }

    void begin()
    {
        playHead = test::ScriptedPlayHead();
        processor.prepareToPlay(44100.0, 512);
        processor.setStateInformation(initialState.getData(), (int) initialState.getSize());
        processor.setCurrentProgram(0);
        saved.reset();
        savedValues.clear();
        savedProgram = -1;
    }

    std::vector<float> values() const
    {
        std::vector<float> all((size_t) processor.getParameterCount());
        for (int32_t i = 0; i < processor.getParameterCount(); ++i)
            all[(size_t) i] = processor.getParameterObject(i)->getValue();
        return all;
    }

    void checkValuesInRange() const
    {
        for (const float value : values())
            check(value >= 0.0f && value <= 1.0f);
    }

    void processBlock(Bytes& bytes)
    {
        // Mostly the block sizes hosts use, sometimes up to 8192 (longer blocks cost the fuzzer
        // time without reaching anything new).
        const int length = bytes.byte() % 8 == 0 ? bytes.word() % 8193 : bytes.word() % 1025;
        audio.setSize(2, length, false, false, true);
        const uint8_t signal = bytes.byte();
        test::fill(audio, (test::Signal) (signal % (int) test::Signal::count), random);
        if (length > 0 && signal >= 128)
        {
            static const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity() };
            audio.setSample(signal % 2, bytes.word() % length, bad[signal % 3]);
        }

        processor.processBlock(audio, midi);
        check(test::allFinite(audio));

        if (playHead.playing)
        {
            playHead.position += 0.25;
            playHead.seconds += 0.125;
        }
    }

    void loadGarbage(Bytes& bytes)
    {
        juce::MemoryBlock garbage;
        switch (bytes.byte() % 3)
        {
            case 0: // whatever follows
            {
                const auto taken = bytes.take(bytes.word());
                garbage.append(taken.data(), taken.size());
                break;
            }
            case 1: // a saved state with a few bytes changed or cut short
            {
                if (saved.isEmpty())
                    save();
                garbage = saved;
                for (int changes = bytes.byte() % 8; changes > 0; --changes)
                    static_cast<uint8_t*>(garbage.getData())[bytes.raw<uint32_t>() % garbage.getSize()] = bytes.byte();
                if (bytes.byte() % 4 == 0)
                    garbage.setSize(bytes.raw<uint32_t>() % garbage.getSize());
                break;
            }
            default: // a version word and zeros of some length
            {
                const int32_t version = (int32_t) (bytes.byte() % 10) - 1;
                garbage.setSize(4 + bytes.raw<uint32_t>() % 200000, true);
                std::memcpy(garbage.getData(), &version, sizeof version);
                break;
            }
        }

        const auto before = values();
        processor.setStateInformation(garbage.getData(), (int) garbage.getSize());
        if (Document::checkState(garbage.getData(), garbage.getSize()) != Document::StateCheck::loadable)
            check(values() == before);
        checkValuesInRange();
    }

    void loadSaved()
    {
        if (saved.isEmpty())
            return;

        processor.setStateInformation(saved.getData(), (int) saved.getSize());
        // The state brings back the program that was current and the values it was saved with.
        check(processor.getCurrentProgram() == savedProgram);
        check(values() == savedValues);
        checkValuesInRange();
    }

    void save()
    {
        processor.getStateInformation(saved);
        savedValues = values();
        savedProgram = processor.getCurrentProgram();
        check(saved.getSize() == Document::documentSize + 8 || saved.getSize() == Document::documentSize + 16);
    }

    AudioProcessor processor;
    test::ScriptedPlayHead playHead;
    juce::MemoryBlock initialState;
    juce::AudioBuffer<float> audio { 2, 8192 };
    juce::MidiBuffer midi;
    juce::Random random { 1 };
    juce::MemoryBlock saved;
    std::vector<float> savedValues;
    int savedProgram = -1;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Session session;
    session.begin();
    Bytes bytes(data, size);
    int calls = 0;

    // A bounded number of calls keeps every input fast, however long.
    while (! bytes.isEmpty() && calls++ < 64)
    {
        switch (bytes.byte() % 10)
        {
            case 0:
            {
                const int index = (int) (bytes.word() % (ParameterIndex::firstWavePoint + 1200 + 4)) - 2;
                session.processor.setParameter(index, parameterValue(bytes));
                if (auto* parameter = session.processor.getParameterObject(index))
                    check(parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f);
                break;
            }
            case 1:
                session.processor.setCurrentProgram((int) bytes.byte() - 2);
                check(session.processor.getCurrentProgram() >= 0 && session.processor.getCurrentProgram() < 32);
                break;
            case 2:
            case 3:
                session.processBlock(bytes);
                break;
            case 4:
                session.save();
                break;
            case 5:
                session.loadSaved();
                break;
            case 6:
                session.loadGarbage(bytes);
                break;
            case 7:
            {
                const int program = (int) bytes.byte() - 2;
                const auto name = bytes.take(bytes.byte() % 40);
                session.processor.changeProgramName(program, juce::String::fromUTF8((const char*) name.data(), (int) name.size()));
                // At most 23 bytes are kept; bytes that are not UTF-8 read back as one character each.
                check(session.processor.getProgramName(program).length() <= 23);
                break;
            }
            case 8:
                session.playHead.tempo = transportValue(bytes);
                session.playHead.position = transportValue(bytes);
                session.playHead.seconds = transportValue(bytes);
                session.playHead.playing = bytes.byte() % 4 != 0;
                break;
            default:
                if (bytes.byte() % 4 == 0)
                    session.processor.releaseResources();
                session.processor.prepareToPlay(sampleRate(bytes), 512);
                break;
        }
    }

    return 0;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
