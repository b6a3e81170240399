#include "processor/DocumentConverter.h"

#include "processor/DocumentFormat.h"

#include <algorithm>
#include <vector>

namespace veld
{

using namespace DocumentFormat;

namespace
{
// Copies values [first, first + count) of one record to positions starting at `to` of another,
// bit for bit.
void copyValues(const uint8_t* from, int32_t first, int32_t count, uint8_t* to, int32_t destinationFirst)
{
    std::memcpy(to + valuesOffset + 4 * (size_t) destinationFirst, from + valuesOffset + 4 * (size_t) first, 4 * (size_t) count);
}

void setValues(uint8_t* record, int32_t first, int32_t last, float value)
{
    for (int32_t i = first; i <= last; ++i)
        writeValue(record, i, value);
}
} // namespace

bool DocumentConverter::convertDocument(const void* source, size_t sourceSize, uint8_t* destination) const
{
    if (source == nullptr || sourceSize < versionSize)
        return false;

    const auto* bytes = static_cast<const uint8_t*>(source);
    int32_t version = readInt32(bytes);

    if (! isKnownVersion(version) || sourceSize < documentSize(version))
        return false;

    if (version == currentVersion)
    {
        std::memmove(destination, bytes, documentSize(currentVersion));
        return true;
    }

    std::vector<uint8_t> current(bytes, bytes + documentSize(version));

    while (version < currentVersion)
    {
        const int32_t next = version + 1;
        std::vector<uint8_t> upgraded(documentSize(next), 0);
        writeInt32(upgraded.data(), next);

        // A record that cannot be converted stays all zero, as the failed call leaves it.
        for (int32_t p = 0; p < programCount; ++p)
            convertProgram(current.data() + recordOffset(version, p), recordSize(version),
                           upgraded.data() + recordOffset(next, p), next);

        current.swap(upgraded);
        version = next;
    }

    std::memcpy(destination, current.data(), documentSize(currentVersion));
    return true;
}

bool DocumentConverter::convertProgram(const uint8_t* source, size_t sourceSize, uint8_t* destination, int32_t target) const
{
    if (source == nullptr || sourceSize < versionSize || ! isKnownVersion(target))
        return false;

    int32_t version = readInt32(source);

    // Upgrading never lowers a version, so a record newer than the target can never reach it.
    // Such a record is refused before anything past its version word is read.
    if (! isKnownVersion(version) || version > target)
        return false;

    // A record may claim a later layout than the slot it sits in holds; it is read only as far as
    // the slot goes, and what lies beyond counts as zero.
    std::vector<uint8_t> current(recordSize(version), 0);
    std::memcpy(current.data(), source, std::min(sourceSize, current.size()));

    while (version < target)
    {
        std::vector<uint8_t> upgraded(recordSize(version + 1), 0);
        writeInt32(upgraded.data(), version + 1);
        std::memcpy(upgraded.data() + nameOffset, current.data() + nameOffset, nameSize);
        applyStep(version, current.data(), upgraded.data());

        current.swap(upgraded);
        ++version;
    }

    std::memcpy(destination, current.data(), current.size());
    return true;
}

void DocumentConverter::applyStep(int32_t from, const uint8_t* current, uint8_t* next)
{
    switch (from)
    {
        case 0:
            // The cutoff and resonance amounts became bipolar around 0.5, and the y of every wave
            // point (every third value from 45) took half its old scale.
            copyValues(current, 0, 644, next, 0);
            for (int32_t i = 14; i <= 29; ++i)
                writeValue(next, i, 0.5f * readValue(next, i) + 0.5f);
            for (int32_t i = 45; i < 644; i += 3)
                writeValue(next, i, 0.5f * readValue(next, i));
            break;

        case 1:
            // The master volume's scale changed: 0.5 is now unity gain.
            copyValues(current, 0, 644, next, 0);
            writeValue(next, 36, 0.5f);
            break;

        case 2:
            // Filter type 11 of these versions is type 8 from version 3 on.
            copyValues(current, 0, 644, next, 0);
            for (int32_t i : { 2, 5 })
                if (readValue(next, i) == 11.0f)
                    writeValue(next, i, 8.0f);
            break;

        case 3:
            // Seven old values were dropped and the parameters 37 ... 83 inserted before the waves.
            copyValues(current, 0, 37, next, 0);
            copyValues(current, 44, 600, next, 84);
            writeValue(next, 37, 0.5f);  // master pan: centre
            writeValue(next, 38, 0.0f);  // filter 1 pan: left
            writeValue(next, 39, 0.25f); // filter 1 volume
            writeValue(next, 40, 1.0f);  // filter 2 pan: right
            writeValue(next, 41, 0.25f); // filter 2 volume
            setValues(next, 42, 50, 0.0f);  // routing, speed types and speeds
            setValues(next, 51, 54, 0.5f);  // LFO to pan of filter 1: none
            setValues(next, 55, 58, 0.0f);  // LFO to volume of filter 1: none
            setValues(next, 59, 62, 0.5f);  // LFO to pan of filter 2: none
            setValues(next, 63, 66, 0.0f);  // LFO to volume of filter 2: none
            setValues(next, 67, 70, 0.5f);  // LFO to master pan: none
            setValues(next, 71, 83, 0.0f);  // reserved
            break;

        case 4:
            // Discrete parameters change from their step index to the normalised value.
            copyValues(current, 0, 684, next, 0);
            for (int32_t i : { 2, 5, 6, 8, 10, 12 })
                writeValue(next, i, readValue(next, i) / 11.0f);
            for (int32_t i : { 7, 9, 11, 13 })
                writeValue(next, i, readValue(next, i) / 18.0f);
            writeValue(next, 34, readValue(next, 34) / 10.0f);
            writeValue(next, 35, readValue(next, 35) / 3.0f);
            for (int32_t i : { 42, 43, 45, 47, 49 })
                writeValue(next, i, readValue(next, i) * 0.5f);
            break;

        case 5:
            // Points 21 ... 40 of every wave are new and start empty (the record is zeroed).
            copyValues(current, 0, 684, next, 0);
            break;

        default:
            break;
    }
}

} // namespace veld
