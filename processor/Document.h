#pragma once

#include <cstddef>
#include <cstdint>
#include <juce_core/juce_core.h>

namespace veld
{

// The program store and saved state: 32 programs of a name and 1284 values, held as one
// version-6 image in place. Saving hands out exactly these bytes.
class Document
{
public:
    static constexpr int32_t currentVersion = 6;
    static constexpr int32_t programCount = 32;
    static constexpr int32_t valueCount = 1284;
    static constexpr int32_t nameSize = 24;
    static constexpr int32_t programRecordSize = 5164;
    static constexpr size_t documentSize = 165252;

    // Why a state block can or cannot be loaded.
    enum class StateCheck
    {
        loadable,
        unknownVersion, // a version word outside 0 ... 6
        incomplete      // shorter than its version word requires (or than the version word itself)
    };

    Document();
    virtual ~Document() = default;

    // Indices outside 0 ... 31 (and values outside 0 ... 1283) read as empty or 0 and change nothing.
    juce::String getProgramName(int32_t program) const;
    // Keeps whole UTF-8 characters, at most 23 bytes, so that the name always ends with a zero.
    void setProgramName(int32_t program, const juce::String& name);

    float getValue(int32_t program, int32_t index) const;
    // A value is stored as one shared word, and the copies below read shared words, so that one
    // thread may copy the document while another stores values: each word is either old or new.
    // Whether the copy is one moment's is the caller's to make sure of.
    void setValue(int32_t program, int32_t index, float value);

    void getState(juce::MemoryBlock& block) const;
    // The program's 5164-byte record; an empty block for a program outside 0 ... 31.
    void getProgramState(juce::MemoryBlock& block, int32_t program) const;

    // Loads a state of any version 0 ... 6, upgrading it; leaves the document untouched and
    // returns false when checkState does not say loadable. Nothing at or after data + size is read.
    bool setState(const void* data, size_t size);
    static StateCheck checkState(const void* data, size_t size);

    const uint8_t* getImage() const;

private:
    uint8_t* record(int32_t program);
    const uint8_t* record(int32_t program) const;
    uint8_t* bytes();
    const uint8_t* bytes() const;
    // Copies size bytes from offset, a multiple of 4, a shared word at a time.
    void copyShared(size_t offset, size_t size, juce::MemoryBlock& block) const;

    // The image as little-endian words: every field is a 32-bit word at a multiple of 4.
    static_assert(documentSize % 4 == 0 && programRecordSize % 4 == 0);
    uint32_t image[documentSize / 4];
};

} // namespace veld
