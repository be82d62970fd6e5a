// Kestrune's own declaration of the VST 2.4 plug-in binary interface, part one: the basic
// types, the effect record AEffect with its callbacks, the core dispatcher opcodes and the
// host opcodes the plug-in calls during start-up and automation.
//
// Written for JUCE's VST wrapper, which includes this file and aeffectx.h inside its own
// namespace Vst2. It therefore includes no system header, and it declares only what that
// wrapper (and the JUCE headers it pulls in for a VST 2.4 plug-in) uses, plus the magic value a
// host checks. Every value and layout is the one hosts speak on x86-64 Linux and Windows x64.

#pragma once

//==============================================================================
// Calling convention of every function of the interface: cdecl on Windows, the platform's
// default elsewhere.
#if defined(_WIN32)
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

// The version of the interface that a plug-in built against these declarations speaks.
// A macro, since the wrapper names it without the namespace it includes this file in.
#define kVstVersion 2400

// The records are laid out with at most 8-byte alignment. On x86-64 this is the natural
// alignment of every member, so the pragma changes nothing there; it keeps the layout fixed
// whatever packing the including code has in force. Popped at the end of this file.
#pragma pack(push, 8)

//==============================================================================
using VstInt16 = short;
using VstInt32 = int;

// An integer as wide as a pointer: the dispatcher's value argument and its return value.
#if defined(_WIN64) || defined(__LP64__) || defined(__x86_64__) || defined(__aarch64__)
using VstIntPtr = long long;
#else
using VstIntPtr = int;
#endif

static_assert (sizeof (VstInt16) == 2, "VstInt16 must be 16 bits wide");
static_assert (sizeof (VstInt32) == 4, "VstInt32 must be 32 bits wide");
static_assert (sizeof (VstIntPtr) == sizeof (void*), "VstIntPtr must be as wide as a pointer");

//==============================================================================
struct AEffect;

// The host's callback, handed to VSTPluginMain.
using audioMasterCallback =
    VstIntPtr (VSTCALLBACK*) (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

// The plug-in's entry points, stored in AEffect.
using AEffectDispatcherProc =
    VstIntPtr (VSTCALLBACK*) (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
using AEffectProcessProc = void (VSTCALLBACK*) (AEffect* effect,
                                                float** inputs,
                                                float** outputs,
                                                VstInt32 sampleFrames);
using AEffectProcessDoubleProc = void (VSTCALLBACK*) (AEffect* effect,
                                                      double** inputs,
                                                      double** outputs,
                                                      VstInt32 sampleFrames);
using AEffectSetParameterProc = void (VSTCALLBACK*) (AEffect* effect, VstInt32 index, float parameter);
using AEffectGetParameterProc = float (VSTCALLBACK*) (AEffect* effect, VstInt32 index);

// The value of AEffect::magic: the four characters 'VstP', first character in the top byte.
inline constexpr VstInt32 kEffectMagic = 0x56737450;

//==============================================================================
/** The effect record: the one object a plug-in hands to its host. */
struct AEffect
{
    VstInt32 magic; // kEffectMagic

    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // accumulating process call, retired in 2.4; left null
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;

    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;

    VstInt32 flags; // VstAEffectFlags

    VstIntPtr resvd1; // the host's
    VstIntPtr resvd2;

    VstInt32 initialDelay; // latency in samples

    VstInt32 realQualities; // retired
    VstInt32 offQualities;  // retired
    float ioRatio;          // retired

    void* object; // the plug-in's own object
    void* user;

    VstInt32 uniqueID;
    VstInt32 version;

    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;

    char future[56];
};

//==============================================================================
/** Bits of AEffect::flags. */
enum VstAEffectFlags : VstInt32
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

/** Dispatcher opcodes of the first interface version (the host calls the plug-in). */
enum AEffectOpcodes : VstInt32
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

    effIdentify = 22, // retired; answered with 'NvEf'

    effGetChunk = 23,
    effSetChunk = 24
};

/** Host opcodes of the first interface version (the plug-in calls the host). */
enum AudioMasterOpcodes : VstInt32
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1
};

//==============================================================================
/** A rectangle in pixels, as the editor-size query returns it. */
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

//==============================================================================
// The layout hosts expect on x86-64 (Linux and Windows x64 agree).
#if defined(__x86_64__) || defined(_M_X64)
#if defined(__GNUC__) || defined(__clang__)
#define KESTRUNE_VST2_OFFSET_OF(type, member) __builtin_offsetof(type, member)
#else // offsetof comes from <cstddef>, which the includer has included (JUCE's headers do)
#define KESTRUNE_VST2_OFFSET_OF(type, member) offsetof (type, member)
#endif

static_assert (sizeof (AEffect) == 192, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, magic) == 0, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, dispatcher) == 8, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, process) == 16, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, setParameter) == 24, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, getParameter) == 32, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, numPrograms) == 40, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, numParams) == 44, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, numInputs) == 48, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, numOutputs) == 52, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, flags) == 56, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, resvd1) == 64, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, resvd2) == 72, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, initialDelay) == 80, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, ioRatio) == 92, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, object) == 96, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, user) == 104, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, uniqueID) == 112, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, version) == 116, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, processReplacing) == 120, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, processDoubleReplacing) == 128, "AEffect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (AEffect, future) == 136, "AEffect layout");

static_assert (sizeof (ERect) == 8, "ERect layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (ERect, right) == 6, "ERect layout");

#undef KESTRUNE_VST2_OFFSET_OF
#endif

#pragma pack(pop)
