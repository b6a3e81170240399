/*
 * Builds Pro Tools settings files for the factory programs and writes them under a root folder.
 * installFactorySettings walks the programs in order. For each one it copies the program's values
 * into program 0 of its own document, then asks FactorySettings for the file's name and bytes and
 * writes them. The two byte helpers lay out the header's integers and codes.
 */
#include "plugin/rtas/FactorySettings.h"

#include "plugin/PluginIdentity.h"

#if JUCE_WINDOWS
#include <shlobj.h>
#endif

namespace veld
{

namespace
{
    // Least significant byte first: 0x01020304 is written as 04 03 02 01.
    void writeLittleEndian(uint8_t* destination, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            destination[i] = (uint8_t) (value >> (8 * i));
    }

    // A code's characters in reading order, as the file holds them.
    void writeCode(uint8_t* destination, uint32_t code)
    {
        for (int i = 0; i < 4; ++i)
            destination[i] = (uint8_t) (code >> (8 * (3 - i)));
    }

} // namespace

juce::File FactorySettings::systemRoot()
{
#if JUCE_WINDOWS
    wchar_t path[MAX_PATH + 256] = {};
    // An empty File comes back when the system call fails.
    if (SHGetSpecialFolderPathW(nullptr, path, CSIDL_PROGRAM_FILES_COMMON, FALSE))
        return juce::File(juce::String(path));
    return {};
#elif JUCE_MAC
    return juce::File("/Library/Application Support");
#else
    return juce::File("/usr/local/share");
#endif
}

juce::File FactorySettings::folder(const juce::File& root)
{
    return root.getChildFile("Digidesign").getChildFile("DAE").getChildFile("Plug-In Settings").getChildFile(identity::pluginName);
}

juce::String FactorySettings::fileName(int32_t program, const juce::String& programName)
{
    // Program 0 gives "01 <name>.tfx" and program 31 gives "32 <name>.tfx".
    return juce::String(program + 1).paddedLeft('0', 2) + " " + programName + ".tfx";
}

juce::MemoryBlock FactorySettings::fileContent(const Document& document, const juce::String& programName)
{
    // The block starts zeroed, which the name field's terminating zero relies on.
    juce::MemoryBlock content((size_t) fileSize, true);
    auto* bytes = static_cast<uint8_t*>(content.getData());

    // Header layout: the total size at byte 0 and a zero at byte 4, both little-endian; four codes
    // at 8, 12, 16 and 20; the name field from 24 to 55, so 24 + 32 = 56 = headerSize.
    writeLittleEndian(bytes, (uint32_t) fileSize);
    writeLittleEndian(bytes + 4, 0);
    writeCode(bytes + 8, identity::manufacturerCode);
    writeCode(bytes + 12, identity::pluginCode);
    writeCode(bytes + 16, identity::rtasTypeId);
    writeCode(bytes + 20, identity::rtasChunkType);

    // The rest of the field stays zero, so the name always ends in one.
    programName.copyToUTF8(reinterpret_cast<char*>(bytes + 24), (size_t) nameFieldSize);

    std::memcpy(bytes + headerSize, document.getImage(), Document::documentSize);
    return content;
}

void installFactorySettings(const juce::File& root)
{
    Document factory;

    const auto settingsFolder = FactorySettings::folder(root);
    settingsFolder.createDirectory();

    for (int32_t program = 0; program < Document::programCount; ++program)
    {
        const auto name = factory.getProgramName(program);
        const auto file = settingsFolder.getChildFile(FactorySettings::fileName(program, name));

        // An existing file ends the whole run, not just this program.
        if (file.exists())
            return;

        // A settings file restores a whole state, which starts on program 0: there it carries the
        // values of its own program.
        for (int32_t index = 0; index < Document::valueCount; ++index)
            factory.setValue(0, index, factory.getValue(program, index));

        const auto content = FactorySettings::fileContent(factory, name);
        bool written = false;
        {
            juce::FileOutputStream stream(file);
            if (stream.failedToOpen())
                continue;

            // written holds only if both the write and the stream's status after the flush
            // succeed.
            written = stream.write(content.getData(), content.getSize());
            stream.flush();
            written = written && stream.getStatus().wasOk();
        }

        if (! written)
        {
            // A partial file would stop every later run at this program.
            file.deleteFile();
            continue;
        }

        // Only a complete file is made read-only.
        file.setReadOnly(true);
    }
}

} // namespace veld
