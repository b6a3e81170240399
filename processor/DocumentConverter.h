#pragma once

#include <cstddef>
#include <cstdint>

namespace veld
{

// Upgrades saved documents and program records of any earlier format, one version at a time, to
// the current version 6. Sizes are passed along so that a damaged or truncated block is never read
// beyond its end.
class DocumentConverter
{
public:
    virtual ~DocumentConverter() = default;

    // Writes the version-6 form (165252 bytes) of the document in source into destination. Returns
    // false, leaving destination untouched, when the version word is outside 0 ... 6 or the block
    // is shorter than that version's document. A program record that cannot be converted comes
    // out all zero. Source and destination may be the same memory.
    bool convertDocument(const void* source, size_t sourceSize, uint8_t* destination) const;

    // Converts the record in source (sourceSize bytes available) by its own version word to the
    // target version, writing a record of the target's size into destination. Returns false,
    // leaving destination untouched, for a version word outside 0 ... 6 or above the target.
    bool convertProgram(const uint8_t* source, size_t sourceSize, uint8_t* destination, int32_t target) const;

private:
    // Fills the zeroed record next, of version from + 1, from the record current of version from.
    static void applyStep(int32_t from, const uint8_t* current, uint8_t* next);
};

} // namespace veld
