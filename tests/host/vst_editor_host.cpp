// A VST 2.4 host of the tests' own that opens MorvaneVst's editor in a native window of its own at
// the top left corner of the screen, the same on Linux (X11) and on Windows (Win32, under Wine), so
// that a script can look at the window and drive it with the real pointer (xdotool) on both and
// compare.
//
// usage: veld_vst_editor_host MODULE ZOOM FOLDER
//
// ZOOM (100, 150 or 200) reaches the editor as a host's saved bank carries it. The host writes
// FOLDER/ready once the editor has been open and idle for a second, keeps it open until FOLDER/stop
// appears (two minutes at most), then writes every parameter's value, one a line, into
// FOLDER/values.txt and closes the editor and the effect.

#include "PluginLibrary.h"
#include "plugin/vst2sdk/pluginterfaces/vst2.x/aeffectx.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
// Last: its macros (None, Bool, Status, ...) would break the headers above.
#include <X11/Xlib.h>
#endif

namespace
{
intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "veld_vst_editor_host: %s\n", message.c_str());
    return 1;
}

bool exists(const std::string& path)
{
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        std::fclose(file);
        return true;
    }
    return false;
}

// The host's window, on the platform's own interface.
class HostWindow
{
public:
#ifdef _WIN32
    HostWindow(int width, int height)
    {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VeldEditorHost";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, L"VeldEditorHost", L"Morvane2", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                 nullptr, windowClass.hInstance, nullptr);
    }
    ~HostWindow() { DestroyWindow(window); }

    void* handle() const { return window; }
    void resize(int width, int height) { SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER); }
    void handleEvents()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

private:
    HWND window;
#else
    HostWindow(int width, int height) : display(XOpenDisplay(nullptr))
    {
        if (display == nullptr)
            return;
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True; // placed where it is asked to be, as on Windows
        window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, (unsigned) width, (unsigned) height, 0,
                               CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    void* handle() const { return display != nullptr ? reinterpret_cast<void*>(window) : nullptr; }
    void resize(int width, int height)
    {
        XResizeWindow(display, window, (unsigned) width, (unsigned) height);
        XSync(display, False);
    }
    void handleEvents()
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
        }
    }

private:
    Display* display;
    Window window = 0;
#endif
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return fail("usage: veld_vst_editor_host MODULE ZOOM FOLDER");
    const int zoom = std::atoi(argv[2]);
    if (zoom != 100 && zoom != 150 && zoom != 200)
        return fail(std::string("the zoom is 100, 150 or 200, not ") + argv[2]);
    const std::string folder = argv[3];

    const veld::test::PluginLibrary module(argv[1]);
    if (! module.isLoaded())
        return fail(module.loadError());
    auto pluginMain = module.function<AEffect*(audioMasterCallback)>("VSTPluginMain");
    AEffect* effect = pluginMain != nullptr ? pluginMain(hostCallback) : nullptr;
    if (effect == nullptr)
        return fail("no effect from VSTPluginMain");
    const auto dispatch = [effect](int32_t opcode, intptr_t value = 0, void* ptr = nullptr) {
        return effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f);
    };
    dispatch(effOpen);

    if (zoom != 100)
    {
        // The bank as a host saved it from an editor at that zoom: the zoom follows the programs.
        void* chunk = nullptr;
        const auto size = dispatch(effGetChunk, 0, &chunk);
        std::vector<char> bank(static_cast<const char*>(chunk), static_cast<const char*>(chunk) + size);
        for (char c : { 'Z', 'o', 'o', 'm', (char) zoom, (char) 0, (char) 0, (char) 0 })
            bank.push_back(c);
        dispatch(effSetChunk, (intptr_t) bank.size(), bank.data());
    }

    // A few blocks of silence, stopped, as a host plays before anyone opens the editor: the
    // waves' display tables are made on the audio thread.
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(effSetBlockSize, 512);
    dispatch(effMainsChanged, 1);
    std::vector<float> left(512), right(512);
    float* channels[] = { left.data(), right.data() };
    for (int block = 0; block < 4; ++block)
        effect->processReplacing(effect, channels, channels, 512);

    HostWindow window(959 * zoom / 100, 471 * zoom / 100);
    if (window.handle() == nullptr)
        return fail("no window: is there a display?");
    if (dispatch(effEditOpen, 0, window.handle()) == 0)
        return fail("the editor did not open");
    ERect* rect = nullptr;
    dispatch(effEditGetRect, 0, &rect);
    if (rect != nullptr)
        window.resize(rect->right - rect->left, rect->bottom - rect->top);

    using Clock = std::chrono::steady_clock;
    const auto opened = Clock::now();
    bool ready = false;
    while (! exists(folder + "/stop") && Clock::now() - opened < std::chrono::minutes(2))
    {
        window.handleEvents();
        dispatch(effEditIdle);
        if (! ready && Clock::now() - opened > std::chrono::seconds(1))
        {
            ready = true;
            if (std::FILE* file = std::fopen((folder + "/ready").c_str(), "wb"))
                std::fclose(file);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    if (std::FILE* values = std::fopen((folder + "/values.txt").c_str(), "wb"))
    {
        for (int32_t index = 0; index < effect->numParams; ++index)
            std::fprintf(values, "%.9g\n", (double) effect->getParameter(effect, index));
        std::fclose(values);
    }
    dispatch(effEditClose);
    window.handleEvents();
    dispatch(effMainsChanged, 0);
    dispatch(effClose);
    return 0;
}
