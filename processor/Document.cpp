#include "processor/Document.h"

#include "processor/DocumentConverter.h"
#include "processor/DocumentFormat.h"
#include "processor/FactoryPrograms.h"
#include "dsp/SharedValue.h"

namespace veld
{

using namespace DocumentFormat;

static_assert(Document::documentSize == DocumentFormat::documentSize(Document::currentVersion));
static_assert(Document::programRecordSize == (int32_t) recordSize(Document::currentVersion));
static_assert(Document::valueCount == valueCount(Document::currentVersion));

namespace
{
bool isProgram(int32_t program) { return program >= 0 && program < Document::programCount; }

// A name field holds UTF-8. Bytes that are not valid UTF-8 (a foreign or damaged state) are taken
// as Latin-1, so that every byte still shows as one character.
juce::String decodeName(const uint8_t* field)
{
    size_t length = 0;
    while (length < nameSize && field[length] != 0)
        ++length;

    // A zero after the bytes lets the validity check stop inside this buffer.
    char text[nameSize + 1] = {};
    std::memcpy(text, field, length);

    if (juce::CharPointer_UTF8::isValidString(text, (int) length))
        return juce::String::fromUTF8(text, (int) length);

    juce::String latin1;
    for (size_t i = 0; i < length; ++i)
        latin1 += juce::String::charToString((juce::juce_wchar) (uint8_t) text[i]);
    return latin1;
}

// The number of bytes of the UTF-8 character that starts with this byte.
size_t characterLength(uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return 2;
}

// True when none of the character's bytes after its first is the end of the text.
bool isWhole(const char* character, size_t length)
{
    for (size_t i = 1; i < length; ++i)
        if (character[i] == 0)
            return false;
    return true;
}
} // namespace

Document::Document()
{
    std::memset(image, 0, sizeof image);
    writeInt32(bytes(), currentVersion);
    DocumentConverter().convertDocument(FactoryPrograms::getImage(), FactoryPrograms::imageSize, bytes());
}

uint8_t* Document::bytes() { return reinterpret_cast<uint8_t*>(image); }

const uint8_t* Document::bytes() const { return reinterpret_cast<const uint8_t*>(image); }

uint8_t* Document::record(int32_t program) { return bytes() + recordOffset(currentVersion, program); }

const uint8_t* Document::record(int32_t program) const { return bytes() + recordOffset(currentVersion, program); }

juce::String Document::getProgramName(int32_t program) const
{
    if (! isProgram(program))
        return {};

    return decodeName(record(program) + nameOffset);
}

void Document::setProgramName(int32_t program, const juce::String& name)
{
    if (! isProgram(program))
        return;

    uint8_t* field = record(program) + nameOffset;
    std::memset(field, 0, DocumentFormat::nameSize);

    // Whole characters only, and room for the terminating zero. A host may hand over a name in
    // another encoding, whose last byte then reads as the start of a character cut short by the
    // end of the text: the name ends before it, instead of copying from past that end.
    const char* text = name.toRawUTF8();
    size_t used = 0;
    while (text[used] != 0)
    {
        const size_t length = characterLength((uint8_t) text[used]);
        if (used + length > DocumentFormat::nameSize - 1 || ! isWhole(text + used, length))
            break;
        used += length;
    }

    std::memcpy(field, text, used);
}

float Document::getValue(int32_t program, int32_t index) const
{
    if (! isProgram(program) || index < 0 || index >= valueCount)
        return 0.0f;

    return readValue(record(program), index);
}

void Document::setValue(int32_t program, int32_t index, float value)
{
    if (! isProgram(program) || index < 0 || index >= valueCount)
        return;

    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const size_t offset = recordOffset(currentVersion, program) + valuesOffset + 4 * (size_t) index;
    storeShared(image[offset / 4], juce::ByteOrder::swapIfBigEndian(bits));
}

void Document::copyShared(size_t offset, size_t size, juce::MemoryBlock& block) const
{
    block.setSize(size);
    auto* target = static_cast<uint8_t*>(block.getData());
    for (size_t word = 0; word < size / 4; ++word)
    {
        const uint32_t bits = loadShared(image[offset / 4 + word]);
        std::memcpy(target + 4 * word, &bits, 4);
    }
}

void Document::getState(juce::MemoryBlock& block) const
{
    copyShared(0, documentSize, block);
}

void Document::getProgramState(juce::MemoryBlock& block, int32_t program) const
{
    if (! isProgram(program))
    {
        block.reset();
        return;
    }

    copyShared(recordOffset(currentVersion, program), (size_t) programRecordSize, block);
}

bool Document::setState(const void* data, size_t size)
{
    if (checkState(data, size) != StateCheck::loadable)
        return false;

    return DocumentConverter().convertDocument(data, size, bytes());
}

Document::StateCheck Document::checkState(const void* data, size_t size)
{
    if (data == nullptr || size < versionSize)
        return StateCheck::incomplete;

    const int32_t version = readInt32(static_cast<const uint8_t*>(data));

    if (! isKnownVersion(version))
        return StateCheck::unknownVersion;

    if (size < DocumentFormat::documentSize(version))
        return StateCheck::incomplete;

    return StateCheck::loadable;
}

const uint8_t* Document::getImage() const { return bytes(); }

} // namespace veld
