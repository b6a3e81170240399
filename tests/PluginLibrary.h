#pragma once

#include <dlfcn.h>
#include <string>

namespace veld::test
{

// A deliverable loaded as a host loads it. It is never unloaded, so that the tests that load the
// same file share one library (loading it again gives the same one); unloading is what
// tests/host/unload_test.cpp tests.
class PluginLibrary
{
public:
    explicit PluginLibrary(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        if (handle == nullptr)
            error = dlerror();
    }

    bool isLoaded() const { return handle != nullptr; }
    // Why loading failed.
    const std::string& loadError() const { return error; }

    bool exports(const char* name) const { return handle != nullptr && dlsym(handle, name) != nullptr; }

    // An exported function, or null.
    template <typename Function>
    Function* function(const char* name) const
    {
        return handle != nullptr ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
    }

private:
    void* handle;
    std::string error;
};

} // namespace veld::test
