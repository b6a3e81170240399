/*
 * Checks Document's state handling: saving and loading the image, program names, the upgrade of
 * version 0 to 5 blocks to version 6, the rejection of blocks that cannot be loaded, and the
 * factory programs a fresh document holds. The helpers build documents byte by byte through
 * DocumentFormat's offset and read/write functions, so each test controls the exact layout that
 * setState sees. stateOf turns getState into a byte vector, so two states compare with ==. The
 * stepOf helpers turn a normalised value back into the step of a discrete choice, so tests can
 * name filters, routings and waves by number.
 */
#include "processor/Document.h"
#include "processor/DocumentConverter.h"
#include "processor/DocumentFormat.h"
#include "processor/FactoryPrograms.h"
#include "processor/ParameterTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using namespace veld;
namespace format = veld::DocumentFormat;
namespace param = veld::ParameterIndex;

namespace
{
using Bytes = std::vector<uint8_t>;

// A hand-built document of the given version whose records all carry that version, the name
// "Program n" and the values `fill` gives them.
template <typename Fill>
Bytes makeDocument(int32_t version, Fill fill)
{
    // The buffer starts zeroed, so any byte the record and fill do not write reads as 0, and each
    // name copied without its terminator still ends in a zero byte.
    Bytes bytes(format::documentSize(version), 0);
    format::writeInt32(bytes.data(), version);

    // Each record gets the document's version in its own version word as well as in the header.
    // The converter upgrades records by that word, as RecordsAreUpgradedByTheirOwnVersionWord
    // shows.
    for (int32_t p = 0; p < format::programCount; ++p)
    {
        uint8_t* record = bytes.data() + format::recordOffset(version, p);
        format::writeInt32(record, version);
        const auto name = "Program " + juce::String(p);
        std::memcpy(record + format::nameOffset, name.toRawUTF8(), name.getNumBytesAsUTF8());
        // fill runs last, so it may overwrite the version word or the name as well as the values,
        // as blankSource's memset does.
        fill(record);
    }

    return bytes;
}

Bytes makeDocument(int32_t version)
{
    // A no-op fill leaves every value zero.
    return makeDocument(version, [](uint8_t*) {});
}

Bytes stateOf(const Document& document)
{
    // getState fills a block, and copying it into a vector lets tests compare whole states byte
    // for byte.
    juce::MemoryBlock block;
    document.getState(block);
    const auto* data = static_cast<const uint8_t*>(block.getData());
    return Bytes(data, data + block.getSize());
}

// Loads a block whose heap copy ends exactly at its size, so that a read past the end shows up
// under the address sanitizer.
bool load(Document& document, const Bytes& bytes, size_t size)
{
    // A zero size still allocates one byte, so setState gets a pointer to a real allocation while
    // being told the size is 0.
    auto exact = std::make_unique<uint8_t[]>(size == 0 ? 1 : size);
    // min copies no more than bytes holds, so a size larger than the vector cannot read past it.
    std::memcpy(exact.get(), bytes.data(), std::min(size, bytes.size()));
    return document.setState(exact.get(), size);
}

int32_t stepOf(float value, int32_t steps)
{
    // Truncates value times steps to a step index. The small epsilon keeps a stored k/steps that
    // lands just below k in float arithmetic on step k. The min sends 1.0 to the last step rather
    // than to steps; for example, with steps 12, 1.0 gives 12 and is clamped to 11.
    return std::min((int32_t) ((value + 0.00001f) * (float) steps), steps - 1);
}

int32_t filterTypeOf(const Document& d, int32_t p, int32_t f) { return stepOf(d.getValue(p, param::filterType(f)), choiceCount<FilterType>()); }
int32_t lfoWaveOf(const Document& d, int32_t p, int32_t k) { return stepOf(d.getValue(p, param::lfoWave(k)), choiceCount<LfoWave>()); }
int32_t routingOf(const Document& d, int32_t p) { return stepOf(d.getValue(p, param::filterRouting), choiceCount<FilterRouting>()); }

// Step 0 of a choice, which the tables below use for no filter and no wave.
constexpr int32_t off = 0;
} // namespace

// ---------------------------------------------------------------------------------------------
// The image and saving
// ---------------------------------------------------------------------------------------------

TEST(DocumentState, FreshDocumentHoldsTheFactoryProgramsInVersionSix)
{
    // A fresh document holds the factory programs upgraded to version 6. The header and every
    // record carry 6, and getImage shows the same bytes that getState returns.
    Document document;
    juce::MemoryBlock block;
    document.getState(block);

    ASSERT_EQ(block.getSize(), Document::documentSize);
    const auto* bytes = static_cast<const uint8_t*>(block.getData());
    EXPECT_EQ(format::readInt32(bytes), 6);
    EXPECT_EQ(document.getProgramName(0), "Make A Move");
    EXPECT_EQ(document.getProgramName(31), "Init");

    for (int32_t p = 0; p < Document::programCount; ++p)
        EXPECT_EQ(format::readInt32(bytes + format::recordOffset(6, p)), 6) << "record " << p;

    EXPECT_EQ(std::memcmp(bytes, document.getImage(), Document::documentSize), 0);
}

TEST(DocumentState, LoadingItsOwnStateLeavesEveryByteAsItWas)
{
    Document document;
    // Both an edited value and an edited name must survive the round trip. A fresh document and
    // the same document reloading its own state must each give back the saved bytes unchanged.
    document.setValue(4, param::lfo4ToCut1, 0.123f);
    document.setProgramName(7, "Edited");
    const Bytes saved = stateOf(document);

    Document other;
    ASSERT_TRUE(other.setState(saved.data(), saved.size()));
    EXPECT_EQ(stateOf(other), saved);

    ASSERT_TRUE(document.setState(saved.data(), saved.size()));
    EXPECT_EQ(stateOf(document), saved);
}

TEST(DocumentState, ProgramStateIsTheProgramsVersionSixRecord)
{
    Document document;
    document.setProgramName(5, "Mine");
    // Writing the last parameter checks that the record holds every value up to its very end.
    document.setValue(5, param::parameterCount - 1, 0.75f);

    juce::MemoryBlock block;
    document.getProgramState(block, 5);
    ASSERT_EQ(block.getSize(), (size_t) Document::programRecordSize);
    const auto* record = static_cast<const uint8_t*>(block.getData());
    EXPECT_EQ(format::readInt32(record), 6);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + format::nameOffset), "Mine");
    EXPECT_EQ(format::readValue(record, param::parameterCount - 1), 0.75f);
    EXPECT_EQ(format::readValue(record, param::filter1Cutoff), document.getValue(5, param::filter1Cutoff));

    // Program 32 is one past the last program, so the block comes back empty.
    document.getProgramState(block, 32);
    EXPECT_EQ(block.getSize(), 0u);
}

TEST(DocumentState, OutOfRangeIndicesChangeNothing)
{
    Document document;
    const Bytes before = stateOf(document);

    // Program indices outside 0 to 31 and parameter indices outside 0 to parameterCount - 1 are
    // ignored, and the state must not change by a single byte.
    document.setValue(-1, param::filter1Cutoff, 0.5f);
    document.setValue(32, param::filter1Cutoff, 0.5f);
    document.setValue(0, param::parameterCount, 0.5f);
    document.setValue(0, -1, 0.5f);
    document.setProgramName(32, "Nowhere");

    EXPECT_EQ(stateOf(document), before);
    // Reads out of range give an empty name and a value of 0.
    EXPECT_EQ(document.getProgramName(40), "");
    EXPECT_EQ(document.getValue(0, param::parameterCount), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------------------

TEST(DocumentNames, SetNamesKeepWholeCharactersWithinTwentyThreeBytes)
{
    // A set name keeps as many whole UTF-8 characters as fit in 23 bytes. For example, 21 ASCII
    // bytes plus the three-byte euro sign would need 24, so the euro sign is dropped.
    const struct
    {
        juce::String name;
        juce::String stored;
    } cases[] = {
        { "abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvw" },
        // "é" would take bytes 23 and 24: it is left out whole.
        { juce::String("abcdefghijklmnopqrstuv") + juce::String::charToString(0xe9), "abcdefghijklmnopqrstuv" },
        // "ü" ends exactly at byte 23 and fits.
        { juce::String("abcdefghijklmnopqrstu") + juce::String::charToString(0xfc),
          juce::String("abcdefghijklmnopqrstu") + juce::String::charToString(0xfc) },
        // A three-byte "€" from byte 22 on would need 24 bytes.
        { juce::String("abcdefghijklmnopqrstu") + juce::String::charToString(0x20ac), "abcdefghijklmnopqrstu" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        Document document;
        // A longer name is set first, so a leftover byte of it would show in the checks below.
        document.setProgramName(3, "A much longer name than any");
        document.setProgramName(3, c.name);
        EXPECT_EQ(document.getProgramName(3), c.stored) << c.name;

        // Every byte after the name is zero, so no part of the old name survives.
        juce::MemoryBlock record;
        document.getProgramState(record, 3);
        const auto* field = static_cast<const uint8_t*>(record.getData()) + format::nameOffset;
        // Checks from the end of the stored name up to nameSize.
        for (size_t i = c.stored.getNumBytesAsUTF8(); i < format::nameSize; ++i)
            EXPECT_EQ(field[i], 0) << "byte " << i << " of " << c.name;
    }
}

TEST(DocumentNames, LoadedNamesOfTwentyFourBytesOrOfBadUtf8StillRead)
{
    Bytes state = makeDocument(6);
    uint8_t* name0 = state.data() + format::recordOffset(6, 0) + format::nameOffset;
    std::memcpy(name0, "ABCDEFGHIJKLMNOPQRSTUVWX", 24); // no terminator: the values follow at once
    // Puts a nonzero first value right behind the unterminated 24-byte name field, so the name's
    // bytes are followed by data rather than by zeros.
    format::writeValue(state.data() + format::recordOffset(6, 0), 0, 1.0f);

    uint8_t* name1 = state.data() + format::recordOffset(6, 1) + format::nameOffset;
    const uint8_t latin1[] = { 'C', 'a', 'f', 0xe9, 0 };
    std::memcpy(name1, latin1, sizeof latin1);

    Document document;
    ASSERT_TRUE(document.setState(state.data(), state.size()));
    EXPECT_EQ(document.getProgramName(0), "ABCDEFGHIJKLMNOPQRSTUVWX");
    // The lone byte 0xe9 is not valid UTF-8, yet it comes back as the character U+00E9 rather than
    // being dropped.
    EXPECT_EQ(document.getProgramName(1), juce::String("Caf") + juce::String::charToString(0xe9));
    // A record that was left untouched keeps its hand-built name.
    EXPECT_EQ(document.getProgramName(2), "Program 2");
}

// ---------------------------------------------------------------------------------------------
// Upgrading earlier versions
// ---------------------------------------------------------------------------------------------

namespace
{
// One document version to load, the raw values written into every record in that version's layout,
// and the values expected at the version-6 parameter indices after conversion.
struct ConversionCase
{
    int32_t version;
    std::vector<std::pair<int32_t, float>> source;   // position in the old record -> value
    std::vector<std::pair<int32_t, float>> expected; // parameter index -> loaded value
};

// The values that step 3 -> 4 inserts, for documents of version 3 and older.
std::vector<std::pair<int32_t, float>> insertedDefaults()
{
    // For versions 3 and older, the pans and volumes take these defaults, indices 42 to 50 and the
    // reserved range are zero, and every LFO-to-pan amount is centred at 0.5.
    std::vector<std::pair<int32_t, float>> values { { param::masterPan, 0.5f }, { param::filter1Pan, 0.0f },
                                                     { param::filter1Vol, 0.25f }, { param::filter2Pan, 1.0f },
                                                     { param::filter2Vol, 0.25f } };
    for (int32_t i = 42; i <= 50; ++i)
        values.push_back({ i, 0.0f });
    for (int32_t k = 0; k < 4; ++k)
    {
        values.push_back({ param::lfoToFilterPan(0, k), 0.5f });
        values.push_back({ param::lfoToFilterVol(0, k), 0.0f });
        values.push_back({ param::lfoToFilterPan(1, k), 0.5f });
        values.push_back({ param::lfoToFilterVol(1, k), 0.0f });
        values.push_back({ param::lfoToPan(k), 0.5f });
    }
    for (int32_t i = param::firstReserved; i < param::firstReserved + param::reservedCount; ++i)
        values.push_back({ i, 0.0f });
    return values;
}

// Takes its left side by value so the tables below can append insertedDefaults() inside one
// initialiser.
std::vector<std::pair<int32_t, float>> operator+(std::vector<std::pair<int32_t, float>> a, const std::vector<std::pair<int32_t, float>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Old values 37 ... 43 are dropped on the way to version 4: they are set to a value that must not
// turn up anywhere.
const std::vector<std::pair<int32_t, float>> droppedValues { { 37, 0.9f }, { 40, 0.9f }, { 43, 0.9f } };

// Worked examples from the table: a filter type of 11 becomes 8/11 for versions 0 to 2 but 11/11
// for version 3. Version 4 stores raw steps, so 3 becomes 3/11 and loop length 12 becomes 12/18.
// Version 0 amounts map v to 0.5v + 0.5, so -1, 0 and 0.4 become 0, 0.5 and 0.7. Position 36 gives
// masterVolume 0.5 for versions 0 and 1 but keeps 0.8 from version 2 on. Old position 643 and
// version-4 position 683 both land on point (9, 19) type. Version 5 passes values through
// unchanged.
const ConversionCase conversionCases[] = {
    { 0,
      { { 2, 11.0f }, { 5, 3.0f }, { 6, 2.0f }, { 7, 12.0f }, { 14, -1.0f }, { 15, 0.0f }, { 16, 0.4f }, { 29, 1.0f },
        { 36, 0.8f }, { 34, 4.0f }, { 35, 2.0f }, { 44, 0.3f }, { 45, 0.8f }, { 46, 0.75f }, { 642, 0.6f }, { 643, 0.5f } },
      std::vector<std::pair<int32_t, float>> {
          { param::filter1Type, 8.0f / 11.0f }, { param::filter2Type, 3.0f / 11.0f }, { param::lfo1Wave, 2.0f / 11.0f },
          { param::lfo1LoopLength, 12.0f / 18.0f }, { param::lfo1ToCut1, 0.0f }, { param::lfo2ToCut1, 0.5f },
          { param::lfo3ToCut1, 0.7f }, { param::lfo4ToRes2, 1.0f }, { param::masterVolume, 0.5f },
          { param::visibleWave, 0.4f }, { param::interpolation, 2.0f / 3.0f }, { param::wavePoint(0, 0, param::pointX), 0.3f },
          { param::wavePoint(0, 0, param::pointY), 0.4f }, { param::wavePoint(0, 0, param::pointType), 0.75f },
          { param::wavePoint(9, 19, param::pointY), 0.3f }, { param::wavePoint(9, 19, param::pointType), 0.5f } }
          + insertedDefaults() },
    { 1,
      { { 2, 11.0f }, { 14, 0.25f }, { 36, 0.8f }, { 45, 0.8f } },
      std::vector<std::pair<int32_t, float>> { { param::filter1Type, 8.0f / 11.0f }, { param::lfo1ToCut1, 0.25f },
                                               { param::masterVolume, 0.5f }, { param::wavePoint(0, 0, param::pointY), 0.8f } }
          + insertedDefaults() },
    { 2,
      { { 2, 11.0f }, { 5, 10.0f }, { 36, 0.8f } },
      std::vector<std::pair<int32_t, float>> { { param::filter1Type, 8.0f / 11.0f }, { param::filter2Type, 10.0f / 11.0f },
                                               { param::masterVolume, 0.8f } }
          + insertedDefaults() },
    { 3,
      { { 2, 11.0f }, { 14, 0.25f }, { 36, 0.8f }, { 44, 0.3f }, { 45, 0.8f }, { 643, 0.7f } },
      std::vector<std::pair<int32_t, float>> { { param::filter1Type, 1.0f }, { param::lfo1ToCut1, 0.25f },
                                               { param::masterVolume, 0.8f }, { param::wavePoint(0, 0, param::pointX), 0.3f },
                                               { param::wavePoint(0, 0, param::pointY), 0.8f },
                                               { param::wavePoint(9, 19, param::pointType), 0.7f } }
          + insertedDefaults() },
    { 4,
      { { 2, 3.0f }, { 5, 10.0f }, { 6, 1.0f }, { 8, 2.0f }, { 10, 3.0f }, { 12, 10.0f }, { 7, 0.0f }, { 9, 5.0f },
        { 11, 13.0f }, { 13, 17.0f }, { 34, 9.0f }, { 35, 1.0f }, { 42, 1.0f }, { 43, 1.0f }, { 45, 0.0f }, { 47, 1.0f },
        { 49, 1.0f }, { 44, 0.7f }, { 14, 0.25f }, { 36, 0.8f }, { 38, 0.1f }, { 683, 0.6f } },
      { { param::filter1Type, 3.0f / 11.0f }, { param::filter2Type, 10.0f / 11.0f }, { param::lfo1Wave, 1.0f / 11.0f },
        { param::lfo2Wave, 2.0f / 11.0f }, { param::lfo3Wave, 3.0f / 11.0f }, { param::lfo4Wave, 10.0f / 11.0f },
        { param::lfo1LoopLength, 0.0f }, { param::lfo2LoopLength, 5.0f / 18.0f }, { param::lfo3LoopLength, 13.0f / 18.0f },
        { param::lfo4LoopLength, 17.0f / 18.0f }, { param::visibleWave, 0.9f }, { param::interpolation, 1.0f / 3.0f },
        { param::filterRouting, 0.5f }, { param::lfo1SpeedType, 0.5f }, { param::lfo2SpeedType, 0.0f },
        { param::lfo3SpeedType, 0.5f }, { param::lfo4SpeedType, 0.5f }, { param::lfo1Speed, 0.7f },
        { param::lfo1ToCut1, 0.25f }, { param::masterVolume, 0.8f }, { param::filter1Pan, 0.1f },
        { param::wavePoint(9, 19, param::pointType), 0.6f } } },
    { 5,
      { { 2, 0.3f }, { 7, 0.5f }, { 34, 0.9f }, { 42, 0.5f }, { 683, 0.6f } },
      { { param::filter1Type, 0.3f }, { param::lfo1LoopLength, 0.5f }, { param::visibleWave, 0.9f },
        { param::filterRouting, 0.5f }, { param::wavePoint(9, 19, param::pointType), 0.6f } } },
};
} // namespace

TEST(DocumentConversion, EveryStepChangesTheValuesItNames)
{
    for (const auto& c : conversionCases)
    {
        // Every record gets the same values, so both the first and the last record can be checked
        // against one list.
        const Bytes old = makeDocument(c.version,
                                       [&](uint8_t* record)
                                       {
                                           for (const auto& [position, value] : c.source)
                                               format::writeValue(record, position, value);
                                           // Positions 37 to 43 hold live values from version 4
                                           // on, such as the routing at 42, so the marker 0.9 is
                                           // planted only in the older layouts.
                                           if (c.version <= 3)
                                               for (const auto& [position, value] : droppedValues)
                                                   format::writeValue(record, position, value);
                                       });

        Document document;
        ASSERT_TRUE(document.setState(old.data(), old.size())) << "version " << c.version;

        // Checks the first and the last record, where an offset error in the record layout would
        // show most.
        for (int32_t p : { 0, 31 })
        {
            EXPECT_EQ(document.getProgramName(p), "Program " + juce::String(p));
            for (const auto& [parameter, value] : c.expected)
                EXPECT_EQ(document.getValue(p, parameter), value)
                    << "version " << c.version << ", program " << p << ", parameter " << parameter;

            // Nothing that was dropped turns up, and points 21 ... 40 start empty.
            if (c.version <= 3)
            {
                // No parameter at all may end up holding 0.9, the marker planted at the dropped
                // positions.
                for (int32_t i = 0; i < Document::valueCount; ++i)
                    EXPECT_NE(document.getValue(p, i), 0.9f) << "version " << c.version << ", parameter " << i;
            }
            for (int32_t i = 684; i < Document::valueCount; ++i)
                EXPECT_EQ(document.getValue(p, i), 0.0f) << "version " << c.version << ", parameter " << i;
        }
    }
}

TEST(DocumentConversion, VersionZeroRescalesEveryAmountAndEveryPointLevel)
{
    // Distinct, exactly representable values, so that a value landing one place off shows.
    auto original = [](int32_t position) { return (float) (position % 61) / 64.0f; };
    // The version-0 values at positions 0 to 643 all get distinct multiples of 1/64, which floats
    // hold exactly, so an exact EXPECT_EQ can tell every position apart.
    const Bytes old = makeDocument(0,
                                   [&](uint8_t* record)
                                   {
                                       for (int32_t i = 0; i < 644; ++i)
                                           format::writeValue(record, i, original(i));
                                   });

    Document document;
    ASSERT_TRUE(document.setState(old.data(), old.size()));

    // Amounts 14 to 29 are rescaled as 0.5v + 0.5.
    for (int32_t i = 14; i <= 29; ++i)
        EXPECT_EQ(document.getValue(9, i), 0.5f * original(i) + 0.5f) << i;

    // Points move up 40 places. Every third value from position 45 on is a level and is halved;
    // for example, position 45 holds 45/64 and becomes 45/128 at index 85. Position 44 is an X
    // value, since -1 % 3 is -1 in C++ and not 0, so it is kept as it was.
    for (int32_t position = 44; position < 644; ++position)
    {
        const bool isLevel = (position - 45) % 3 == 0;
        EXPECT_EQ(document.getValue(9, position + 40), isLevel ? 0.5f * original(position) : original(position)) << position;
    }
}

TEST(DocumentConversion, RecordsAreUpgradedByTheirOwnVersionWord)
{
    // Every version-4 record holds 0.8 at position 36, which record 0 must keep as masterVolume.
    Bytes old = makeDocument(4, [](uint8_t* record) { format::writeValue(record, 36, 0.8f); });

    // Record 1 is still of version 0, record 2 is of no known version, record 3 claims a version
    // above the one it is being upgraded to, and the last record claims a version from the future.
    uint8_t* older = old.data() + format::recordOffset(4, 1);
    // Record 1 goes through the version-0 steps. Its -1 becomes 0 under 0.5v + 0.5, masterVolume
    // takes the version-0 value of 0.5, masterPan gets its inserted default and the name is kept.
    format::writeInt32(older, 0);
    format::writeValue(older, 14, -1.0f);
    format::writeInt32(old.data() + format::recordOffset(4, 2), 9);
    format::writeInt32(old.data() + format::recordOffset(4, 3), 6);
    format::writeInt32(old.data() + format::recordOffset(4, 31), 7);

    Document document;
    // load is used so that a read past the block's end would show under the address sanitizer.
    ASSERT_TRUE(load(document, old, old.size()));

    EXPECT_EQ(document.getValue(0, param::masterVolume), 0.8f);
    EXPECT_EQ(document.getValue(1, param::lfo1ToCut1), 0.0f);
    EXPECT_EQ(document.getValue(1, param::masterVolume), 0.5f);
    EXPECT_EQ(document.getValue(1, param::masterPan), 0.5f);
    EXPECT_EQ(document.getProgramName(1), "Program 1");

    // A refused record is left all zero by its step; the next step takes those zeros for a
    // record of version 0 and upgrades it like any other, into a blank program.
    const Bytes blankSource = makeDocument(0, [](uint8_t* record) { std::memset(record, 0, format::recordSize(0)); });
    Document blank;
    ASSERT_TRUE(blank.setState(blankSource.data(), blankSource.size()));
    juce::MemoryBlock blankRecord;
    blank.getProgramState(blankRecord, 0);
    EXPECT_EQ(blank.getValue(0, param::masterVolume), 0.5f);
    EXPECT_EQ(blank.getValue(0, param::filter1Type), 0.0f);

    for (int32_t p : { 2, 3, 31 })
    {
        juce::MemoryBlock record;
        document.getProgramState(record, p);
        // Records 2, 3 and 31 must each equal that blank program byte for byte, whether their
        // version is unknown (9), the target version (6) or a future one (7).
        EXPECT_EQ(record, blankRecord) << "record " << p;
    }

    // Refused by the last step, a record stays all zero.
    Bytes newer = makeDocument(5);
    // This time the record with version 9 sits in a version-5 document, so the last step refuses
    // it and nothing comes after that step.
    format::writeInt32(newer.data() + format::recordOffset(5, 31), 9);
    ASSERT_TRUE(load(document, newer, newer.size()));
    juce::MemoryBlock record;
    document.getProgramState(record, 31);
    const auto* bytes = static_cast<const uint8_t*>(record.getData());
    EXPECT_TRUE(std::all_of(bytes, bytes + record.getSize(), [](uint8_t b) { return b == 0; }));
    // A refused record does not affect the record loaded just before it.
    EXPECT_EQ(document.getProgramName(30), "Program 30");
}

TEST(DocumentConversion, RecordInASmallerSlotIsReadOnlyAsFarAsTheSlotGoes)
{
    // The last record of a version-3 document claims the longer version-4 layout.
    Bytes old = makeDocument(3);
    uint8_t* last = old.data() + format::recordOffset(3, 31);
    format::writeInt32(last, 4);
    // In the version-4 layout, routing step 1 is stored raw, and as in the version-4 case it
    // becomes 0.5.
    format::writeValue(last, param::filterRouting, 1.0f); // routing: Parallel, in the version-4 layout
    format::writeValue(last, format::valueCount(3) - 1, 0.5f); // the last value the slot holds

    Document document;
    ASSERT_TRUE(load(document, old, old.size()));
    EXPECT_EQ(document.getValue(31, param::filterRouting), 0.5f);
    EXPECT_EQ(document.getValue(31, format::valueCount(3) - 1), 0.5f);
    // Everything beyond the version-3 slot reads 0, so no value is taken from past the slot's end.
    for (int32_t i = format::valueCount(3); i < Document::valueCount; ++i)
        EXPECT_EQ(document.getValue(31, i), 0.0f) << i;
}

TEST(DocumentConversion, ConverterLeavesTheDestinationAloneWhenItRefuses)
{
    DocumentConverter converter;
    // The 0xAB fill would show any byte that a refused conversion wrote.
    Bytes destination(format::recordSize(6), 0xAB);
    const Bytes untouched = destination;

    Bytes record(format::recordSize(6), 0);
    format::writeInt32(record.data(), 6);
    // A version-6 record asked for version 5, and then a negative version, are both refused, and
    // the destination keeps its fill.
    EXPECT_FALSE(converter.convertProgram(record.data(), record.size(), destination.data(), 5));
    format::writeInt32(record.data(), -3);
    EXPECT_FALSE(converter.convertProgram(record.data(), record.size(), destination.data(), 6));
    EXPECT_EQ(destination, untouched);

    // A version-4 record converts to 6, and the destination's version word shows the target
    // version.
    format::writeInt32(record.data(), 4);
    EXPECT_TRUE(converter.convertProgram(record.data(), record.size(), destination.data(), 6));
    EXPECT_EQ(format::readInt32(destination.data()), 6);
}

// ---------------------------------------------------------------------------------------------
// Blocks that cannot be loaded
// ---------------------------------------------------------------------------------------------

TEST(DocumentRejection, UnknownVersionsLeaveTheStateUntouched)
{
    for (int32_t version : { 7, -1, 1000 })
    {
        Bytes block = makeDocument(6);
        format::writeInt32(block.data(), version);

        Document document;
        // The edit makes the state differ from the factory state, so that a partial load would
        // show.
        document.setValue(2, param::filter2Cutoff, 0.625f);
        const Bytes before = stateOf(document);

        // checkState tells why a block cannot be loaded without loading it, and setState then
        // refuses the same block.
        EXPECT_EQ(Document::checkState(block.data(), block.size()), Document::StateCheck::unknownVersion) << version;
        EXPECT_FALSE(document.setState(block.data(), block.size())) << version;
        EXPECT_EQ(stateOf(document), before) << version;
    }
}

TEST(DocumentRejection, TruncatedBlocksOfEveryVersionLeaveTheStateUntouched)
{
    for (int32_t version = 0; version <= 6; ++version)
    {
        const Bytes block = makeDocument(version);
        const size_t full = format::documentSize(version);

        // Sizes run from one byte short of the full size down to exactly the header (4), less than
        // the header (3), and nothing (0). Each one must be reported incomplete for every version.
        for (size_t size : { full - 1, full / 2, (size_t) 4, (size_t) 3, (size_t) 0 })
        {
            Document document;
            document.setValue(2, param::filter2Cutoff, 0.625f);
            const Bytes before = stateOf(document);

            EXPECT_EQ(Document::checkState(block.data(), size), Document::StateCheck::incomplete) << version << ", " << size;
            EXPECT_FALSE(load(document, block, size)) << version << ", " << size;
            EXPECT_EQ(stateOf(document), before) << version << ", " << size;
        }

        Document document;
        // The full size of each version, 0 to 6, is loadable.
        EXPECT_EQ(Document::checkState(block.data(), full), Document::StateCheck::loadable) << version;
        EXPECT_TRUE(load(document, block, full)) << version;
        EXPECT_EQ(document.getProgramName(31), "Program 31");
    }

    // Null data is reported incomplete even when a size is given.
    EXPECT_EQ(Document::checkState(nullptr, 165252), Document::StateCheck::incomplete);
}

// ---------------------------------------------------------------------------------------------
// The factory programs
// ---------------------------------------------------------------------------------------------

TEST(FactoryProgramTable, NamesAreThoseOfTheProgramList)
{
    const char* const names[] = { "Make A Move", "-------- BASICS --------", "Simple Low-Pass", "Sidechain 1", "Sidechain 2",
                                  "Left To Right", "Filter Ramp Up", "Fitler Ramp Down", "Tremolo", "-------- ADVANCED ------",
                                  "Q And A 1", "Q And A 2", "The Pendular", "Filter Left Right", "Bottom And Highs 1",
                                  "Bottom And Highs 2", "Small Pieces", "Gated LP", "Filter Steps", "Shakers", "Slow Move",
                                  "Acid", "Bandstop", "-------- WEIRD --------", "Ambient Gate", "Random Peaks",
                                  "Stop'n'Go", "Deconstruct", "Resonance 1", "Resonance2", "Skyline", "Init" };

    Document document;
    // Checks the name of each program, 0 to 31, against the table above.
    for (int32_t p = 0; p < 32; ++p)
        EXPECT_EQ(document.getProgramName(p), names[p]) << p;

    // The factory data itself is of version 4 and fills the 24 name bytes of a long separator.
    const uint8_t* factory = FactoryPrograms::getImage();
    EXPECT_EQ(format::readInt32(factory), 4);
    // Compares all 24 bytes of the name field, which this separator fills completely.
    EXPECT_EQ(std::memcmp(factory + format::recordOffset(4, 1) + format::nameOffset, names[1], 24), 0);
}

TEST(FactoryProgramTable, TellingRowsHoldTheirFiltersRoutingAndWaves)
{
    // Step numbers within the filter-type and routing choices, as stepOf returns them.
    constexpr int32_t lp12 = 3, hp12 = 4, lp24 = 8, serial = 0, parallel = 1;
    const struct
    {
        int32_t program;
        int32_t filter1, filter2, routing;
        int32_t waves[4];
    } rows[] = {
        { 0, lp12, off, serial, { 1, 1, off, off } },  { 11, lp24, hp12, parallel, { 1, 2, 3, off } },
        { 25, lp12, hp12, serial, { 1, 1, 1, 1 } },    { 27, lp12, hp12, serial, { 2, 3, off, off } },
        { 1, off, off, serial, { off, off, off, off } }, { 9, off, off, serial, { off, off, off, off } },
        { 23, off, off, serial, { off, off, off, off } }, { 31, off, off, serial, { off, off, off, off } },
    };

    Document document;
    // Wave k here is the step of LFO k's wave choice. The separator programs 1, 9 and 23, and Init
    // at 31, use no filter and no wave.
    for (const auto& row : rows)
    {
        EXPECT_EQ(filterTypeOf(document, row.program, 0), row.filter1) << row.program;
        EXPECT_EQ(filterTypeOf(document, row.program, 1), row.filter2) << row.program;
        EXPECT_EQ(routingOf(document, row.program), row.routing) << row.program;
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(lfoWaveOf(document, row.program, k), row.waves[k]) << row.program << ", LFO " << k + 1;
    }
}

TEST(FactoryProgramTable, InitHoldsItsListedValuesAndNoPoints)
{
    // Every Init value not set below is 0, which leaves every wave point empty.
    std::vector<float> expected(Document::valueCount, 0.0f);
    for (int32_t k = 0; k < 4; ++k)
    {
        // Each of the four LFOs has a loop length of step 10 out of 18, and its amounts and pans
        // are centred at 0.5.
        expected[(size_t) param::lfoLoopLength(k)] = 10.0f / 18.0f;
        for (int32_t f = 0; f < 2; ++f)
        {
            expected[(size_t) param::lfoToCut(f, k)] = 0.5f;
            expected[(size_t) param::lfoToRes(f, k)] = 0.5f;
            expected[(size_t) param::lfoToFilterPan(f, k)] = 0.5f;
        }
        expected[(size_t) param::lfoToPan(k)] = 0.5f;
    }
    expected[param::lfo3ToVolume] = 0.005f;
    expected[param::interpolation] = 1.0f / 3.0f;
    expected[param::masterVolume] = 0.5f;
    expected[param::masterPan] = 0.5f;
    expected[param::filter1Vol] = 0.25f;
    expected[param::filter2Pan] = 1.0f;
    expected[param::filter2Vol] = 0.25f;

    Document document;
    for (int32_t i = 0; i < Document::valueCount; ++i)
        EXPECT_EQ(document.getValue(31, i), expected[(size_t) i]) << "parameter " << i;
}

TEST(FactoryProgramTable, EveryValueIsNormalisedAndEveryRunningLfoHasAWave)
{
    Document document;
    for (int32_t p = 0; p < Document::programCount; ++p)
    {
        for (int32_t i = 0; i < Document::valueCount; ++i)
        {
            // Every factory value must lie within the normalised range 0 to 1.
            const float v = document.getValue(p, i);
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << "program " << p << ", parameter " << i << ": " << v;
        }

        for (int32_t k = 0; k < 4; ++k)
        {
            const int32_t wave = lfoWaveOf(document, p, k);
            // An LFO whose wave is off plays no points, so it needs none.
            if (wave == off)
                continue;

            int32_t points = 0;
            // Wave step w reads the point table w - 1. A point whose type value is below 0.25,
            // such as the zeros of Init, counts as no point.
            for (int32_t point = 0; point < param::pointsPerWave; ++point)
                if (document.getValue(p, param::wavePoint(wave - 1, point, param::pointType)) >= 0.25f)
                    ++points;
            // A running LFO needs at least two points in its wave.
            EXPECT_GE(points, 2) << "program " << p << ", LFO " << k + 1 << " plays an empty wave";
        }
    }
}
