// The core of the VST 2.4 binary interface between a host and an effect, written for this product
// from the layout hosts expect: the effect record, its entry points, the basic dispatcher and host
// opcodes and the effect flags. It declares only what JUCE's VST wrapper uses. JUCE includes it
// inside its own namespace, so it adds nothing at global scope but the kVstVersion macro.
//
// All integers are 32 bits wide unless they carry a pointer; structures use the platform's natural
// alignment. No packing pragmas: the layout below is what 64-bit Linux hosts pass.
#pragma once

#include <cstdint>

// Marks this project's own copy of the interface; the product's build refuses any other.
#define VELD_VST2_INTERFACE 1

// The interface version an effect reports for effGetVstVersion.
#define kVstVersion 2400

struct AEffect;

typedef intptr_t (*audioMasterCallback)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
typedef intptr_t (*AEffectDispatcherProc)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
typedef void (*AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
typedef void (*AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs, int32_t sampleFrames);
typedef void (*AEffectSetParameterProc)(AEffect* effect, int32_t index, float parameter);
typedef float (*AEffectGetParameterProc)(AEffect* effect, int32_t index);

// The record an effect hands to the host from its entry point. Every field keeps its offset; the
// ones JUCE does not touch are kept under neutral names.
struct AEffect
{
    int32_t magic; // 'VstP'
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // accumulating processing, long obsolete
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;

    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;

    intptr_t reservedForHost[2];
    int32_t initialDelay;
    int32_t obsoleteQualities[2];
    float obsoleteIoRatio;

    void* object; // the effect's own object
    void* user;   // free for the host

    int32_t uniqueID;
    int32_t version;

    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;

    char future[56];
};

// Flags in AEffect::flags.
enum
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

// Host to effect: the opcodes of the dispatcher that belong to the interface's first generation.
enum
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24
};

// Effect to host: the callback opcodes of the first generation.
enum
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1
};
