#pragma once

// The C interface of MorvaneRtas. A host opens the module (WinPlugInOpen), reads the descriptor
// (_PI_GetRoutineDescriptor) with the product's registration and the routines that drive an
// instance, creates instances (NewPlugIn), and closes the module when it has deleted them all
// (WinPlugInClose). Codes are four characters in a 32-bit field, the first character the most
// significant byte.

#include <cstdint>

extern "C"
{

struct MorvaneRtasStemFormat
{
    int32_t inputChannels;
    int32_t outputChannels;
};

// The host's transport for one block.
struct MorvaneRtasTransport
{
    double tempo;       // beats per minute
    double ppqPosition; // song position in quarter notes
    double seconds;     // song time in seconds
    int32_t playing;    // 1 playing, 0 stopped
};

struct MorvaneRtasDescriptor
{
    // The registration.
    uint32_t manufacturerId;
    const char* manufacturerName;
    const char* plugInNames; // the name and its short form, separated by a line break
    int32_t version;
    int32_t stemFormatCount;
    const MorvaneRtasStemFormat* stemFormats;
    uint32_t typeId;
    uint32_t productId;
    uint32_t chunkType; // the settings chunk, which holds the whole state

    // The routines; plugIn is what NewPlugIn returned.
    void (*deletePlugIn)(void* plugIn);
    void (*prepare)(void* plugIn, double sampleRate, int32_t maximumBlockSize);
    // Reads two input channels and writes two output channels, which may be the same buffers.
    void (*process)(void* plugIn, const MorvaneRtasTransport* transport, const float* const* inputs, float* const* outputs, int32_t numSamples);
    int32_t (*getParameterCount)(void* plugIn);
    float (*getParameter)(void* plugIn, int32_t index);
    void (*setParameter)(void* plugIn, int32_t index, float value);
    // The size of the settings chunk, and the chunk itself written into data (size bytes, at
    // least the chunk's size); returns the bytes written, 0 when size is too small.
    int32_t (*getChunkSize)(void* plugIn);
    int32_t (*getChunk)(void* plugIn, void* data, int32_t size);
    // Returns 1 when the chunk was loaded, 0 when it was refused and nothing changed.
    int32_t (*setChunk)(void* plugIn, const void* data, int32_t size);

    // The editor, on the host's user interface thread (the one that opened the module). Its size
    // in pixels at the zoom picked in it (959 x 471 at 100 %); returns 1.
    int32_t (*getEditorSize)(void* plugIn, int32_t* width, int32_t* height);
    // Opens the editor inside the host's native window (on Linux an X11 Window, passed as a
    // pointer-sized value); returns 1 when it is open, 0 for no window. Opening an open editor
    // moves it into the new window.
    int32_t (*openEditor)(void* plugIn, void* parentWindow);
    // Lets the editor draw and answer input; the host calls it often (every 10 to 50 ms).
    void (*idleEditor)(void* plugIn);
    // Closes the editor; nothing when it is closed.
    void (*closeEditor)(void* plugIn);
};

int32_t WinPlugInOpen(void);
void WinPlugInClose(void);
const MorvaneRtasDescriptor* _PI_GetRoutineDescriptor(void);
void* NewPlugIn(void);

} // extern "C"
