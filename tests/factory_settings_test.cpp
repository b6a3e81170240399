// MorvaneRtas's factory settings files, written into a temporary folder root.

#include "plugin/rtas/FactorySettings.h"
#include "plugin/rtas/RtasAudioProcessor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace veld;

namespace
{
// Each test gets a fresh temporary root; settings go to a fixed subfolder under it, and a default
// Document supplies the program names and values the files are checked against.
class FactorySettingsFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new name in the temporary folder, made into a directory on the next line.
        root = juce::File::createTempFile("settings-root");
        ASSERT_TRUE(root.createDirectory());
    }

    void TearDown() override
    {
        // The files are read-only, which does not stop deleting them on this system.
        root.deleteRecursively();
    }

    juce::File folder() const { return root.getChildFile("Digidesign/DAE/Plug-In Settings/Morvane2"); }
    // The name comes from FactorySettings::fileName and the factory program name, so tests follow
    // whatever names the Document holds.
    juce::File file(int32_t program) const { return folder().getChildFile(FactorySettings::fileName(program, factory.getProgramName(program))); }

    juce::MemoryBlock read(int32_t program) const
    {
        juce::MemoryBlock content;
        file(program).loadFileAsData(content);
        return content;
    }

    // Non-recursive listing that also counts directories and links.
    juce::Array<juce::File> files() const { return folder().findChildFiles(juce::File::findFilesAndDirectories, false); }

    juce::File root;
    const Document factory;
};

// Assembles 32 bits with the lowest byte first, e.g. bytes 6, 0, 0, 0 read as 6; the block must
// hold four bytes from offset.
uint32_t readLittleEndian(const juce::MemoryBlock& block, size_t offset)
{
    const auto* bytes = static_cast<const uint8_t*>(block.getData()) + offset;
    return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
}

// Four raw characters from offset, with no terminator needed.
std::string readCode(const juce::MemoryBlock& block, size_t offset)
{
    return std::string(static_cast<const char*>(block.getData()) + offset, 4);
}
} // namespace

TEST(FactorySettingsNames, FileNamesNumberTheProgramsFromOne)
{
    // Programs are zero-based, names start at 01: program 8 becomes 09 and program 31 becomes 32,
    // always two digits.
    EXPECT_EQ(FactorySettings::fileName(0, "Make A Move"), "01 Make A Move.tfx");
    EXPECT_EQ(FactorySettings::fileName(8, "Q And A 1"), "09 Q And A 1.tfx");
    EXPECT_EQ(FactorySettings::fileName(9, "Q And A 2"), "10 Q And A 2.tfx");
    EXPECT_EQ(FactorySettings::fileName(31, "Init"), "32 Init.tfx");
}

TEST(FactorySettingsNames, FolderIsTheProductsFolderUnderTheRoot)
{
    const juce::File root("/some/root");
    EXPECT_EQ(FactorySettings::folder(root).getFullPathName(), "/some/root/Digidesign/DAE/Plug-In Settings/Morvane2");
}

TEST_F(FactorySettingsFolder, FirstRunWritesAFilePerProgram)
{
    installFactorySettings(root);

    ASSERT_EQ(files().size(), 32);
    EXPECT_TRUE(folder().getChildFile("01 Make A Move.tfx").existsAsFile());
    EXPECT_TRUE(folder().getChildFile("02 -------- BASICS --------.tfx").existsAsFile());
    EXPECT_TRUE(folder().getChildFile("04 Sidechain 1.tfx").existsAsFile());
    EXPECT_TRUE(folder().getChildFile("05 Sidechain 2.tfx").existsAsFile());
    EXPECT_TRUE(folder().getChildFile("32 Init.tfx").existsAsFile());

    for (int32_t program = 0; program < 32; ++program)
    {
        const auto f = file(program);
        ASSERT_TRUE(f.existsAsFile()) << f.getFileName();
        // A 56-byte header plus a 165252-byte image, 165308 bytes in all.
        EXPECT_EQ(f.getSize(), 56 + 165252) << f.getFileName();
    }
}

TEST_F(FactorySettingsFolder, FilesAreMarkedReadOnly)
{
    installFactorySettings(root);

    for (int32_t program = 0; program < 32; ++program)
    {
        struct stat info;
        ASSERT_EQ(stat(file(program).getFullPathName().toRawUTF8(), &info), 0);
        // All three write bits are masked; none may remain set.
        EXPECT_EQ(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u) << file(program).getFileName();
    }
}

TEST_F(FactorySettingsFolder, HeaderNamesTheProductAndTheProgram)
{
    installFactorySettings(root);
    const auto content = read(4);
    ASSERT_EQ(content.getSize(), 165308u);

    // The first word holds the whole file size, 165308, and the next is zero.
    EXPECT_EQ(readLittleEndian(content, 0), 165308u);
    EXPECT_EQ(readLittleEndian(content, 4), 0u);
    EXPECT_EQ(readCode(content, 8), "Vdmk");
    EXPECT_EQ(readCode(content, 12), "VMM2");
    EXPECT_EQ(readCode(content, 16), "jcaa");
    EXPECT_EQ(readCode(content, 20), "juce");

    const std::string name(static_cast<const char*>(content.getData()) + 24, 32);
    // A 32-byte name field at offset 24, zero-padded: "Sidechain 2" has 11 characters, so 21 zero
    // bytes follow.
    EXPECT_EQ(name, std::string("Sidechain 2") + std::string(32 - 11, '\0'));

    // A separator's name fills all 24 bytes of a program's name.
    const auto separator = read(1);
    // 24 characters and 8 zero bytes make the 32-byte field.
    EXPECT_EQ(std::string(static_cast<const char*>(separator.getData()) + 24, 32), std::string("-------- BASICS --------") + std::string(8, '\0'));
}

TEST_F(FactorySettingsFolder, ImageCarriesTheFilesProgramInProgramZero)
{
    installFactorySettings(root);

    for (int32_t program : { 0, 1, 4, 17, 31 })
    {
        const auto content = read(program);
        ASSERT_EQ(content.getSize(), 165308u);
        // The image starts after the 56-byte header and must pass checkState as a whole Document
        // state.
        const auto* image = static_cast<const uint8_t*>(content.getData()) + 56;
        ASSERT_EQ(Document::checkState(image, Document::documentSize), Document::StateCheck::loadable);
        EXPECT_EQ(readLittleEndian(content, 56), 6u);

        Document loaded;
        ASSERT_TRUE(loaded.setState(image, Document::documentSize));
        for (int32_t index = 0; index < Document::valueCount; ++index)
            ASSERT_EQ(loaded.getValue(0, index), factory.getValue(program, index)) << "file " << program << ", value " << index;

        // Everything else is the factory's, names included.
        EXPECT_EQ(loaded.getProgramName(0), factory.getProgramName(0));
        for (int32_t other = 1; other < 32; ++other)
        {
            EXPECT_EQ(loaded.getProgramName(other), factory.getProgramName(other));
            for (int32_t index = 0; index < Document::valueCount; ++index)
                ASSERT_EQ(loaded.getValue(other, index), factory.getValue(other, index)) << "file " << program << ", program " << other;
        }
    }
}

TEST_F(FactorySettingsFolder, LaterRunsStopAtTheFirstFileThatExists)
{
    installFactorySettings(root);

    // A file changed by someone stays as it is: the run stops before it.
    file(1).setReadOnly(false);
    // The installed file is read-only, so write access is restored before changing it.
    ASSERT_TRUE(file(1).replaceWithText("changed"));
    installFactorySettings(root);
    EXPECT_EQ(file(1).loadFileAsString(), "changed");
    EXPECT_EQ(files().size(), 32);

    // Deleted files are written again up to the first one still present.
    ASSERT_TRUE(file(0).deleteFile());
    ASSERT_TRUE(file(1).deleteFile());
    ASSERT_TRUE(file(5).deleteFile());
    // With files 0, 1 and 5 gone, the run writes 0 and 1, stops at the existing file 2, and leaves
    // 5 missing.
    installFactorySettings(root);
    EXPECT_TRUE(file(0).existsAsFile());
    EXPECT_TRUE(file(1).existsAsFile());
    EXPECT_EQ(read(1).getSize(), 165308u);
    EXPECT_FALSE(file(5).exists());
}

TEST_F(FactorySettingsFolder, AFileThatCannotBeWrittenIsSkipped)
{
    // A link into a folder that does not exist: the name is free, but no file can be made there.
    ASSERT_TRUE(folder().createDirectory());
    // Returns 0 on success: a dangling link takes program 2's name.
    ASSERT_EQ(symlink("/nonexistent-folder/settings.tfx", file(2).getFullPathName().toRawUTF8()), 0);

    // The link's name counts as free, the write fails, and the run goes on, as files 3 and 31
    // show.
    installFactorySettings(root);

    EXPECT_EQ(files().size(), 32); // 31 files and the link, which is left alone
    EXPECT_TRUE(file(2).isSymbolicLink());
    EXPECT_TRUE(file(1).existsAsFile());
    EXPECT_TRUE(file(3).existsAsFile());
    EXPECT_TRUE(file(31).existsAsFile());
}

TEST_F(FactorySettingsFolder, AnUnusableRootWritesNothingAndReportsNothing)
{
    const auto plainFile = root.getChildFile("not-a-folder");
    ASSERT_TRUE(plainFile.replaceWithText("x"));

    // A root that is a plain file must be left as it was.
    installFactorySettings(plainFile);

    EXPECT_TRUE(plainFile.existsAsFile());
    EXPECT_EQ(plainFile.loadFileAsString(), "x");
}

TEST_F(FactorySettingsFolder, RtasProcessorInstallsOnceWhenConstructed)
{
    {
        // Constructing the processor installs into the root; the current program starts at 0.
        RtasAudioProcessor processor(root);
        EXPECT_EQ(files().size(), 32);
        EXPECT_EQ(processor.getCurrentProgram(), 0);
    }

    // Kept to show that the second construction does not rewrite file 0.
    const auto firstTime = file(0).getLastModificationTime();
    file(7).setReadOnly(false);
    ASSERT_TRUE(file(7).replaceWithText("kept"));

    // The second run stops at the existing file 0, so file 7's changed text survives.
    RtasAudioProcessor again(root);
    EXPECT_EQ(files().size(), 32);
    EXPECT_EQ(file(0).getLastModificationTime(), firstTime);
    EXPECT_EQ(file(7).loadFileAsString(), "kept");
}
