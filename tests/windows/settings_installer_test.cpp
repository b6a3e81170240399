// MorvaneRtas on Windows: a new instance, made through the module's C interface as a host makes
// it, installs the factory settings into the system's common program files folder, read-only.
// Run in a Wine prefix of the test's own, whose folder starts without them.

#include "PluginLibrary.h"
#include "plugin/rtas/RtasInterface.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>

namespace
{
std::wstring commonProgramFiles()
{
    wchar_t path[MAX_PATH] = {};
    return SHGetSpecialFolderPathW(nullptr, path, CSIDL_PROGRAM_FILES_COMMON, FALSE) ? path : L"";
}

DWORD attributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }
} // namespace

TEST(SettingsInstaller, ANewInstanceWritesTheFactorySettingsReadOnlyIntoCommonProgramFiles)
{
    const auto root = commonProgramFiles();
    ASSERT_FALSE(root.empty());
    const auto folder = root + L"\\Digidesign\\DAE\\Plug-In Settings\\Morvane2\\";

    const veld::test::PluginLibrary module(VELD_RTAS_MODULE);
    ASSERT_TRUE(module.isLoaded()) << module.loadError();
    auto open = module.function<int32_t()>("WinPlugInOpen");
    auto close = module.function<void()>("WinPlugInClose");
    auto getDescriptor = module.function<const MorvaneRtasDescriptor*()>("_PI_GetRoutineDescriptor");
    auto newPlugIn = module.function<void*()>("NewPlugIn");
    ASSERT_TRUE(open != nullptr && close != nullptr && getDescriptor != nullptr && newPlugIn != nullptr);

    ASSERT_EQ(open(), 1);
    void* plugIn = newPlugIn();
    ASSERT_NE(plugIn, nullptr);
    getDescriptor()->deletePlugIn(plugIn);
    close();

    for (const wchar_t* name : { L"01 Make A Move.tfx", L"32 Init.tfx" })
    {
        const auto found = attributes(folder + name);
        ASSERT_NE(found, INVALID_FILE_ATTRIBUTES) << std::string(name, name + wcslen(name));
        EXPECT_NE(found & FILE_ATTRIBUTE_READONLY, 0u) << std::string(name, name + wcslen(name));
    }

    WIN32_FIND_DATAW entry;
    int files = 0;
    const HANDLE search = FindFirstFileW((folder + L"*.tfx").c_str(), &entry);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do
    {
        ++files;
        EXPECT_EQ(entry.nFileSizeLow, 56u + 165252u);
        EXPECT_NE(entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY, 0u);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    EXPECT_EQ(files, 32);
}
