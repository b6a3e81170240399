#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#include <string>

namespace veld::test
{

// A deliverable loaded as a host loads it. It is never unloaded, so that the tests that load the
// same file share one library (loading it again gives the same one); unloading is what
// tests/host/unload_test.cpp tests.
class PluginLibrary
{
public:
#ifdef _WIN32
    explicit PluginLibrary(const char* path) : handle(LoadLibraryA(path))
    {
        if (handle == nullptr)
            error = std::string(path) + ": LoadLibrary failed with error " + std::to_string(GetLastError());
    }
#else
    explicit PluginLibrary(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        if (handle == nullptr)
            error = dlerror();
    }
#endif

    bool isLoaded() const { return handle != nullptr; }
    // Why loading failed.
    const std::string& loadError() const { return error; }

    bool exports(const char* name) const { return symbol(name) != nullptr; }

    // An exported function, or null.
    template <typename Function>
    Function* function(const char* name) const
    {
        return reinterpret_cast<Function*>(symbol(name));
    }

private:
#ifdef _WIN32
    void* symbol(const char* name) const
    {
        return handle != nullptr ? reinterpret_cast<void*>(GetProcAddress(handle, name)) : nullptr;
    }

    HMODULE handle;
#else
    void* symbol(const char* name) const { return handle != nullptr ? dlsym(handle, name) : nullptr; }

    void* handle;
#endif
    std::string error;
};

} // namespace veld::test
