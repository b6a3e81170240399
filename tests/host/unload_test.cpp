// The deliverables loaded, used and unloaded again by hosts of the project's own, written against
// the formats' C interfaces alone (no JUCE in this process but the plug-in's): the VST3 module, the
// LV2 bundle and MorvaneVst, each several times in one process, with the editor opened into a
// window of the host's and closed in every order of destruction the format allows, and audio
// played in between. When the last instance is gone, the plug-in must have stopped every thread it
// started (its own, JUCE's timer and message threads) so that the host may unload the library at
// once; after the unload, the library must be gone from the process, and the process must run on
// without any code of it. A thread the plug-in lets go of (pthread_detach) is one nobody can wait
// for: it may still be on its way out through the library's code when the host unloads it, so the
// test host counts those. Runs on the display that run_under_xvfb.sh provides.

#include "plugin/vst2sdk/pluginterfaces/vst2.x/aeffectx.h"

#define INIT_CLASS_IID
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#undef INIT_CLASS_IID

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: its macros (None, Bool, Status, ...) would break the headers above.
#include <X11/Xlib.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int loadsPerCase = 3;

//==================================================================================================
// The threads of this process, by kernel id.
std::set<int> processThreads()
{
    std::set<int> threads;
    if (auto* folder = opendir("/proc/self/task"))
    {
        while (auto* entry = readdir(folder))
            if (entry->d_name[0] != '.')
                threads.insert(std::atoi(entry->d_name));
        closedir(folder);
    }
    return threads;
}

std::string threadName(int thread)
{
    std::ifstream comm("/proc/self/task/" + std::to_string(thread) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// A thread the kernel is taking down runs no user code any more (PF_EXITING in its flags); one
// that is gone already counts the same.
bool isExiting(int thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    if (! std::getline(stat, line))
        return true;
    // The fields after the name, which is in parentheses and may hold spaces: state is the
    // first, flags the seventh.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long flags = 0;
    for (int i = 0; i < 7 && fields >> field; ++i)
        if (i == 6)
            flags = std::stoul(field);
    constexpr unsigned long pfExiting = 0x4;
    return (flags & pfExiting) != 0;
}

// Threads that were not there at `before` and may still run user code, with their names.
std::string threadsStillRunning(const std::set<int>& before)
{
    std::string running;
    for (const int thread : processThreads())
        if (before.count(thread) == 0 && ! isExiting(thread))
            running += " \"" + threadName(thread) + "\"";
    return running;
}

//==================================================================================================
// Threads that code of a plug-in library detached: this executable's pthread_detach stands in
// front of the C library's for every module loaded into the process.
std::atomic<int> detachedByPlugIns { 0 };

bool isPlugInFile(const char* file)
{
    for (const char* plugIn : { VELD_VST3_MODULE, VELD_LV2_BUNDLE, VELD_VST_MODULE })
        if (std::strncmp(file, plugIn, std::strlen(plugIn)) == 0)
            return true;
    return false;
}
} // namespace

extern "C" int pthread_detach(pthread_t thread)
{
    static const auto detach = reinterpret_cast<int (*)(pthread_t)>(dlsym(RTLD_NEXT, "pthread_detach"));
    Dl_info caller;
    if (dladdr(__builtin_return_address(0), &caller) != 0 && caller.dli_fname != nullptr && isPlugInFile(caller.dli_fname))
        ++detachedByPlugIns;
    return detach(thread);
}

namespace
{
//==================================================================================================
// A shared library as a host holds it: loaded once, closed once, and gone from the process after.
class Library
{
public:
    explicit Library(std::string pathToUse) : path(std::move(pathToUse)), handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        EXPECT_NE(handle, nullptr) << dlerror();
    }

    ~Library() { close(); }

    bool isLoaded() const { return handle != nullptr; }

    template <typename Function>
    Function* function(const char* name) const
    {
        return handle != nullptr ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
    }

    void* nativeHandle() const { return handle; }

    void close()
    {
        if (handle != nullptr)
            dlclose(handle);
        handle = nullptr;
    }

    // Whether the dynamic linker still has the file mapped into the process.
    bool isStillInProcess() const
    {
        if (auto* again = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD))
        {
            dlclose(again);
            return true;
        }
        return false;
    }

private:
    std::string path;
    void* handle;
};

//==================================================================================================
// Xlib's error handler is one for the whole process. JUCE in the plug-in puts its own in place and,
// when it shuts down, back the one it found; a host keeps one of its own that ignores errors (a
// window already gone), since Xlib's default ends the process.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The host's connection to the display and the window it gives a plug-in's editor.
class HostWindow
{
public:
    HostWindow() : display(XOpenDisplay(nullptr))
    {
        XSetErrorHandler(ignoreXError);
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 959, 471, 0, 0, 0);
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

    bool isOpen() const { return display != nullptr; }
    Window id() const { return window; }

    void resize(int width, int height)
    {
        XResizeWindow(display, window, (unsigned) width, (unsigned) height);
        XSync(display, False);
    }

    void drainEvents()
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
};

// Stereo noise in, whatever comes out.
struct AudioBlock
{
    AudioBlock()
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            input[channel].resize(blockSize);
            output[channel].assign(blockSize, 0.0f);
            for (auto& sample : input[channel])
                sample = (float) ((std::rand() % 2001) - 1000) / 2000.0f;
            inputs[channel] = input[channel].data();
            outputs[channel] = output[channel].data();
        }
    }

    std::vector<float> input[2], output[2];
    float* inputs[2];
    float* outputs[2];
};

enum class Order
{
    editorFirst,   // the editor closed, then the processor
    processorFirst // the processor let go of while its editor is still open
};

// One plug-in in one format as a host drives it through one load of its library.
class FormatHost
{
public:
    virtual ~FormatHost() = default;

    virtual bool load() = 0;
    virtual void play(int blocks) = 0;
    virtual bool openEditor(HostWindow& window) = 0;
    // The host's user interface loop, run for about `ms` milliseconds while the editor is open.
    virtual void idle(int ms) = 0;
    virtual void closeEditor() = 0;
    virtual void closeProcessor() = 0;
    // Everything the format has the host call before it unloads the library.
    virtual void release() {}
    virtual Library& library() = 0;
};

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

//==================================================================================================
// VST3: the module's factory, a component and its edit controller connected to each other, a view
// attached to the host's window with the host's run loop behind its frame.
namespace vst3
{
using namespace Steinberg;

// Reference counting for the host's objects, which live as long as the host does.
#define VELD_HOST_OBJECT_REFS                                                                                          \
    uint32 PLUGIN_API addRef() override { return 1; }                                                                  \
    uint32 PLUGIN_API release() override { return 1; }

template <typename Interface>
tresult answer(Interface* object, const TUID asked, void** result)
{
    if (FUnknownPrivate::iidEqual(asked, Interface::iid) || FUnknownPrivate::iidEqual(asked, FUnknown::iid))
    {
        *result = object;
        return kResultOk;
    }
    *result = nullptr;
    return kNoInterface;
}

class HostApplication : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        const char* text = "Morvane2 unload host";
        for (int i = 0; i < 128; ++i)
            if ((name[i] = (char16) text[i]) == 0)
                break;
        return kResultOk;
    }
    tresult PLUGIN_API createInstance(TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kNotImplemented;
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override { return answer<Vst::IHostApplication>(this, iid, object); }
    VELD_HOST_OBJECT_REFS
};

// The frame and the run loop behind it: the file descriptors and timers the plug-in registers
// are served from idle(), on the thread that calls it, as a host's user interface loop does.
class Frame : public IPlugFrame, public Linux::IRunLoop
{
public:
    explicit Frame(HostWindow& windowToUse) : window(windowToUse) {}

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* size) override
    {
        window.resize(size->getWidth(), size->getHeight());
        return view->onSize(size);
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.push_back({ handler, fd });
        return kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [handler](const auto& h) { return h.first == handler; }),
                       handlers.end());
        return kResultOk;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        timers.push_back({ handler, (int) ms, std::chrono::steady_clock::now() });
        return kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        timers.erase(std::remove_if(timers.begin(), timers.end(), [handler](const auto& t) { return t.handler == handler; }),
                     timers.end());
        return kResultOk;
    }

    void idle(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
        {
            std::vector<pollfd> fds;
            for (const auto& handler : handlers)
                fds.push_back({ handler.second, POLLIN, 0 });
            poll(fds.data(), fds.size(), 10);
            // A handler may unregister others while it runs: each is looked up again.
            for (const auto& fd : fds)
                if ((fd.revents & POLLIN) != 0)
                    for (const auto& handler : std::vector(handlers))
                        if (handler.second == fd.fd && isRegistered(handler.first))
                            handler.first->onFDIsSet(fd.fd);
            const auto now = std::chrono::steady_clock::now();
            for (auto& timer : std::vector(timers))
                if (now - timer.last >= std::chrono::milliseconds(timer.ms) && isRegistered(timer.handler))
                {
                    timer.last = now;
                    timer.handler->onTimer();
                }
            window.drainEvents();
        }
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        {
            *object = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        return answer<IPlugFrame>(this, iid, object);
    }
    VELD_HOST_OBJECT_REFS

private:
    struct Timer
    {
        Linux::ITimerHandler* handler;
        int ms;
        std::chrono::steady_clock::time_point last;
    };

    bool isRegistered(Linux::IEventHandler* handler) const
    {
        return std::any_of(handlers.begin(), handlers.end(), [handler](const auto& h) { return h.first == handler; });
    }
    bool isRegistered(Linux::ITimerHandler* handler) const
    {
        return std::any_of(timers.begin(), timers.end(), [handler](const auto& t) { return t.handler == handler; });
    }

    HostWindow& window;
    std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> handlers;
    std::vector<Timer> timers;
};

class ComponentHandler : public Vst::IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit(Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit(Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override { return answer<Vst::IComponentHandler>(this, iid, object); }
    VELD_HOST_OBJECT_REFS
};

template <typename Interface>
Interface* queried(FUnknown* object)
{
    void* result = nullptr;
    if (object == nullptr || object->queryInterface(Interface::iid, &result) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(result);
}

class Host : public FormatHost
{
public:
    explicit Host(const char* modulePath) : module(modulePath) {}

    bool load() override
    {
        using Entry = bool(void*);
        using GetFactory = IPluginFactory*();
        auto* entry = module.function<Entry>("ModuleEntry");
        auto* getFactory = module.function<GetFactory>("GetPluginFactory");
        if (entry == nullptr || getFactory == nullptr || ! entry(module.nativeHandle()))
            return false;
        entered = true;
        factory = getFactory();
        if (factory == nullptr)
            return false;

        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            PClassInfo info;
            if (factory->getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0)
                factory->createInstance(info.cid, Vst::IComponent::iid, (void**) &component);
        }
        if (component == nullptr || component->initialize(&application) != kResultOk)
            return false;

        TUID controllerId;
        if (component->getControllerClassId(controllerId) != kResultOk
            || factory->createInstance(controllerId, Vst::IEditController::iid, (void**) &controller) != kResultOk)
            return false;
        controller->initialize(&application);
        controller->setComponentHandler(&componentHandler);
        componentPoint = queried<Vst::IConnectionPoint>(component);
        controllerPoint = queried<Vst::IConnectionPoint>(controller);
        if (componentPoint == nullptr || controllerPoint == nullptr)
            return false;
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);

        processor = queried<Vst::IAudioProcessor>(component);
        if (processor == nullptr)
            return false;
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
        processor->setupProcessing(setup);
        component->setActive(true);
        processor->setProcessing(true);
        return true;
    }

    void play(int blocks) override
    {
        if (processor == nullptr)
            return;
        for (int block = 0; block < blocks; ++block)
        {
            AudioBlock audio;
            Vst::AudioBusBuffers input {}, output {};
            input.numChannels = output.numChannels = 2;
            input.channelBuffers32 = audio.inputs;
            output.channelBuffers32 = audio.outputs;
            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &input;
            data.outputs = &output;
            processor->process(data);
        }
    }

    bool openEditor(HostWindow& window) override
    {
        view = controller != nullptr ? controller->createView(Vst::ViewType::kEditor) : nullptr;
        if (view == nullptr)
            return false;
        frame = std::make_unique<Frame>(window);
        view->setFrame(frame.get());
        return view->attached((void*) window.id(), kPlatformTypeX11EmbedWindowID) == kResultOk;
    }

    void idle(int ms) override
    {
        if (frame != nullptr)
            frame->idle(ms);
    }

    void closeEditor() override
    {
        if (view == nullptr)
            return;
        view->removed();
        view->setFrame(nullptr);
        view->release();
        view = nullptr;
    }

    void closeProcessor() override
    {
        if (component == nullptr)
            return;
        processor->setProcessing(false);
        component->setActive(false);
        processor->release();
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
        componentPoint->release();
        controllerPoint->release();
        component->terminate();
        component->release();
        component = nullptr;
    }

    void release() override
    {
        // The controller goes last: an open view holds it, and it holds the processor's editor.
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (factory != nullptr)
            factory->release();
        using Exit = bool();
        if (entered)
            if (auto* exit = module.function<Exit>("ModuleExit"))
                exit();
    }

    Library& library() override { return module; }

private:
    Library module;
    HostApplication application;
    ComponentHandler componentHandler;
    bool entered = false;
    IPluginFactory* factory = nullptr;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    IPlugView* view = nullptr;
    std::unique_ptr<Frame> frame;
};
} // namespace vst3

//==================================================================================================
// LV2: the plug-in with the features JUCE's wrapper requires, and its X11 UI with instance access,
// a parent, the resize feature and the idle interface. A UI is cleaned up before its plug-in, as
// instance access demands.
namespace lv2
{
class Urids
{
public:
    LV2_URID map(const char* uri)
    {
        const auto found = ids.find(uri);
        if (found != ids.end())
            return found->second;
        const auto id = (LV2_URID) ids.size() + 1;
        ids.emplace(uri, id);
        return id;
    }

    LV2_URID_Map feature { this, [](LV2_URID_Map_Handle handle, const char* uri) { return static_cast<Urids*>(handle)->map(uri); } };

private:
    std::map<std::string, LV2_URID> ids;
};

class Host : public FormatHost
{
public:
    Host(const char* bundlePathToUse) : bundlePath(std::string(bundlePathToUse) + "/"), binary(bundlePath + "libMorvane2.so") {}

    bool load() override
    {
        using GetDescriptor = const LV2_Descriptor*(uint32_t);
        auto* getDescriptor = binary.function<GetDescriptor>("lv2_descriptor");
        descriptor = getDescriptor != nullptr ? getDescriptor(0) : nullptr;
        if (descriptor == nullptr)
            return false;

        maxBlock = blockSize;
        options[0] = { LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                       urids.map(LV2_ATOM__Int), &maxBlock };
        options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
        const LV2_Feature mapFeature { LV2_URID__map, &urids.feature };
        const LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
        const LV2_Feature bounded { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &bounded, nullptr };
        instance = descriptor->instantiate(descriptor, sampleRate, bundlePath.c_str(), features);
        if (instance == nullptr)
            return false;

        for (auto* sequence : { &atomIn, &atomOut })
            sequence->assign(atomBytes / sizeof(uint64_t), 0);
        descriptor->connect_port(instance, 4, atomIn.data());
        descriptor->connect_port(instance, 5, atomOut.data());
        descriptor->connect_port(instance, 6, &latency);
        descriptor->connect_port(instance, 7, &freeWheeling);
        descriptor->connect_port(instance, 8, &enabled);
        if (descriptor->activate != nullptr)
            descriptor->activate(instance);
        return true;
    }

    void play(int blocks) override
    {
        if (instance == nullptr)
            return;
        for (int block = 0; block < blocks; ++block)
        {
            AudioBlock audio;
            for (uint32_t channel = 0; channel < 2; ++channel)
            {
                descriptor->connect_port(instance, channel, audio.inputs[channel]);
                descriptor->connect_port(instance, 2 + channel, audio.outputs[channel]);
            }
            auto* in = reinterpret_cast<LV2_Atom_Sequence*>(atomIn.data());
            in->atom = { sizeof(LV2_Atom_Sequence_Body), urids.map(LV2_ATOM__Sequence) };
            in->body = { 0, 0 };
            auto* out = reinterpret_cast<LV2_Atom_Sequence*>(atomOut.data());
            out->atom = { (uint32_t) (atomBytes - sizeof(LV2_Atom)), urids.map(LV2_ATOM__Chunk) };
            descriptor->run(instance, blockSize);
        }
    }

    bool openEditor(HostWindow& windowToUse) override
    {
        using GetDescriptor = const LV2UI_Descriptor*(uint32_t);
        auto* getDescriptor = binary.function<GetDescriptor>("lv2ui_descriptor");
        uiDescriptor = getDescriptor != nullptr ? getDescriptor(0) : nullptr;
        if (uiDescriptor == nullptr || instance == nullptr)
            return false;
        window = &windowToUse;

        resize = { this, [](LV2UI_Feature_Handle handle, int width, int height) {
                      static_cast<Host*>(handle)->window->resize(width, height);
                      return 0;
                  } };
        uiOptions[0] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
        const LV2_Feature mapFeature { LV2_URID__map, &urids.feature };
        const LV2_Feature access { LV2_INSTANCE_ACCESS_URI, instance };
        const LV2_Feature parent { LV2_UI__parent, (void*) window->id() };
        const LV2_Feature resizeFeature { LV2_UI__resize, &resize };
        const LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
        const LV2_Feature optionsFeature { LV2_OPTIONS__options, uiOptions };
        const LV2_Feature* features[] = { &mapFeature, &access, &parent, &resizeFeature, &idleFeature, &optionsFeature, nullptr };
        LV2UI_Widget widget = nullptr;
        ui = uiDescriptor->instantiate(uiDescriptor, "urn:veldmark:morvane2", bundlePath.c_str(),
                                       [](LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}, this, &widget, features);
        if (ui == nullptr || uiDescriptor->extension_data == nullptr)
            return false;
        idleInterface = static_cast<const LV2UI_Idle_Interface*>(uiDescriptor->extension_data(LV2_UI__idleInterface));
        return idleInterface != nullptr;
    }

    void idle(int ms) override
    {
        for (int slice = 0; slice < ms / 20; ++slice)
        {
            if (ui != nullptr)
                idleInterface->idle(ui);
            window->drainEvents();
            sleepMs(20);
        }
    }

    void closeEditor() override
    {
        if (ui != nullptr)
            uiDescriptor->cleanup(ui);
        ui = nullptr;
    }

    void closeProcessor() override
    {
        if (instance == nullptr)
            return;
        if (descriptor->deactivate != nullptr)
            descriptor->deactivate(instance);
        descriptor->cleanup(instance);
        instance = nullptr;
    }

    Library& library() override { return binary; }

private:
    static constexpr size_t atomBytes = 131072;

    std::string bundlePath;
    Library binary;
    Urids urids;
    int32_t maxBlock = 0;
    LV2_Options_Option options[2] {};
    LV2_Options_Option uiOptions[1] {};
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle instance = nullptr;
    std::vector<uint64_t> atomIn, atomOut;
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    const LV2UI_Descriptor* uiDescriptor = nullptr;
    LV2UI_Handle ui = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2UI_Resize resize {};
    HostWindow* window = nullptr;
};
} // namespace lv2

//==================================================================================================
// MorvaneVst: VSTPluginMain, the dispatcher's open, editor and close calls, processReplacing.
namespace vst2
{
intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

class Host : public FormatHost
{
public:
    explicit Host(const char* path) : module(path) {}

    bool load() override
    {
        using Main = AEffect*(audioMasterCallback);
        auto* main = module.function<Main>("VSTPluginMain");
        effect = main != nullptr ? main(hostCallback) : nullptr;
        if (effect == nullptr)
            return false;
        call(effOpen);
        call(effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
        call(effSetBlockSize, 0, blockSize);
        call(effMainsChanged, 0, 1);
        return true;
    }

    void play(int blocks) override
    {
        for (int block = 0; block < blocks && effect != nullptr; ++block)
        {
            AudioBlock audio;
            effect->processReplacing(effect, audio.inputs, audio.outputs, blockSize);
        }
    }

    bool openEditor(HostWindow& window) override
    {
        ERect* rect = nullptr;
        call(effEditGetRect, 0, 0, &rect);
        editorOpen = call(effEditOpen, 0, 0, (void*) window.id()) != 0;
        hostWindow = &window;
        return editorOpen;
    }

    void idle(int ms) override
    {
        for (int slice = 0; slice < ms / 20; ++slice)
        {
            if (editorOpen)
                call(effEditIdle);
            hostWindow->drainEvents();
            sleepMs(20);
        }
    }

    void closeEditor() override
    {
        if (editorOpen && effect != nullptr)
            call(effEditClose);
        editorOpen = false;
    }

    // Closes the effect, and with it an editor the host left open.
    void closeProcessor() override
    {
        if (effect == nullptr)
            return;
        call(effMainsChanged, 0, 0);
        call(effClose);
        effect = nullptr;
        editorOpen = false;
    }

    Library& library() override { return module; }

private:
    intptr_t call(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    Library module;
    AEffect* effect = nullptr;
    bool editorOpen = false;
    HostWindow* hostWindow = nullptr;
};
} // namespace vst2

//==================================================================================================
struct Case
{
    const char* name;
    std::unique_ptr<FormatHost> (*makeHost)();
    Order order;
    // With two, a second instance lives through the first one's whole life and goes after it:
    // only the last instance takes the threads along.
    int instances;
};

std::ostream& operator<<(std::ostream& stream, const Case& c) { return stream << c.name; }

std::unique_ptr<FormatHost> vst3Host() { return std::make_unique<vst3::Host>(VELD_VST3_MODULE); }
std::unique_ptr<FormatHost> lv2Host() { return std::make_unique<lv2::Host>(VELD_LV2_BUNDLE); }
std::unique_ptr<FormatHost> vstHost() { return std::make_unique<vst2::Host>(VELD_VST_MODULE); }

const Case cases[] = {
    { "Vst3EditorFirst", vst3Host, Order::editorFirst, 1 },
    { "Vst3ProcessorFirst", vst3Host, Order::processorFirst, 1 },
    { "Vst3TwoInstances", vst3Host, Order::editorFirst, 2 },
    { "Lv2EditorFirst", lv2Host, Order::editorFirst, 1 },
    { "Lv2TwoInstances", lv2Host, Order::editorFirst, 2 },
    { "VstEditorFirst", vstHost, Order::editorFirst, 1 },
    { "VstProcessorFirst", vstHost, Order::processorFirst, 1 },
    { "VstTwoInstances", vstHost, Order::processorFirst, 2 },
};

// A session with the instance: played with the editor closed, then open, then the editor opened
// once more, as a user looks in twice, and the instance let go of in the case's order.
void session(FormatHost& host, HostWindow& window, Order order)
{
    host.play(20);
    ASSERT_TRUE(host.openEditor(window));
    host.idle(300);
    host.play(20);
    host.idle(100);
    host.closeEditor();
    host.play(20);
    ASSERT_TRUE(host.openEditor(window));
    host.idle(200);

    if (order == Order::editorFirst)
    {
        host.closeEditor();
        host.closeProcessor();
    }
    else
    {
        host.closeProcessor();
        host.closeEditor();
    }
    host.release();
}

class Unload : public ::testing::TestWithParam<Case>
{
};

TEST_P(Unload, NoThreadOrCodeOfThePlugInOutlivesTheLibrary)
{
    HostWindow window;
    ASSERT_TRUE(window.isOpen()) << "run under run_under_xvfb.sh";
    const auto before = processThreads();

    for (int load = 0; load < loadsPerCase; ++load)
    {
        SCOPED_TRACE("load " + std::to_string(load + 1));
        std::unique_ptr<FormatHost> other;
        if (GetParam().instances == 2)
        {
            other = GetParam().makeHost();
            ASSERT_TRUE(other->library().isLoaded());
            ASSERT_TRUE(other->load());
            other->play(10);
        }

        auto host = GetParam().makeHost();
        ASSERT_TRUE(host->library().isLoaded());
        ASSERT_TRUE(host->load());
        session(*host, window, GetParam().order);
        host->library().close();

        if (other != nullptr)
        {
            other->play(10);
            other->closeProcessor();
            other->release();
            host = std::move(other);
        }

        // The host unloads the library the moment it has let go of the last instance.
        EXPECT_EQ(detachedByPlugIns.exchange(0), 0) << "threads the plug-in let go of without waiting for their end";
        EXPECT_EQ(threadsStillRunning(before), "") << "plug-in threads still running when the host unloads the library";
        host->library().close();
        EXPECT_FALSE(host->library().isStillInProcess()) << "the library stayed loaded";

        // Anything of the plug-in still running now runs in memory that is no longer there, and
        // takes the process down.
        sleepMs(300);
        EXPECT_EQ(threadsStillRunning(before), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Unload, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
