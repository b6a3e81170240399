#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The byte layout of saved documents and program records in every format version 0 ... 6. All
// fields are little-endian 32-bit words: a document is a version word and 32 program records; a
// record is a version word, a 24-byte name and its values.
namespace veld::DocumentFormat
{

inline constexpr int32_t oldestVersion = 0;
inline constexpr int32_t currentVersion = 6;
inline constexpr int32_t programCount = 32;
inline constexpr size_t versionSize = 4;
inline constexpr size_t nameOffset = 4;
inline constexpr size_t nameSize = 24;
inline constexpr size_t valuesOffset = 28;

constexpr bool isKnownVersion(int32_t version) { return version >= oldestVersion && version <= currentVersion; }

constexpr int32_t valueCount(int32_t version) { return version <= 3 ? 644 : (version <= 5 ? 684 : 1284); }
constexpr size_t recordSize(int32_t version) { return valuesOffset + 4 * (size_t) valueCount(version); }
constexpr size_t documentSize(int32_t version) { return versionSize + (size_t) programCount * recordSize(version); }
constexpr size_t recordOffset(int32_t version, int32_t program) { return versionSize + (size_t) program * recordSize(version); }

static_assert(recordSize(0) == 2604 && documentSize(3) == 83332);
static_assert(recordSize(4) == 2764 && documentSize(5) == 88452);
static_assert(recordSize(6) == 5164 && documentSize(6) == 165252);

// Byte by byte, so that the result is the same on any machine and at any alignment.
inline int32_t readInt32(const uint8_t* p)
{
    return (int32_t) ((uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24));
}

inline void writeInt32(uint8_t* p, int32_t value)
{
    const auto bits = (uint32_t) value;
    p[0] = (uint8_t) bits;
    p[1] = (uint8_t) (bits >> 8);
    p[2] = (uint8_t) (bits >> 16);
    p[3] = (uint8_t) (bits >> 24);
}

inline float readFloat(const uint8_t* p)
{
    const auto bits = (uint32_t) readInt32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void writeFloat(uint8_t* p, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeInt32(p, (int32_t) bits);
}

// Value i of the record that starts at p.
inline float readValue(const uint8_t* record, int32_t i) { return readFloat(record + valuesOffset + 4 * (size_t) i); }
inline void writeValue(uint8_t* record, int32_t i, float value) { writeFloat(record + valuesOffset + 4 * (size_t) i, value); }

} // namespace veld::DocumentFormat
