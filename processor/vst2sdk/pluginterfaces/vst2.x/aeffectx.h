// Kestrune's own declaration of the VST 2.4 plug-in binary interface, part two: the extended
// dispatcher and host opcodes, MIDI events, the transport record, pin properties, speaker
// arrangements and plug-in categories.
//
// Written for JUCE's VST wrapper, which includes this file after aeffect.h inside its own
// namespace Vst2. It therefore includes no system header, and it declares only what that
// wrapper (and the JUCE headers it pulls in for a VST 2.4 plug-in) uses. Every value and layout
// is the one hosts speak on x86-64 Linux and Windows x64.

#pragma once

#include "aeffect.h"

#pragma pack(push, 8)

//==============================================================================
/** Lengths of the text fields below, without the terminating zero. */
enum VstStringConstants : VstInt32
{
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8
};

//==============================================================================
/** Dispatcher opcodes added by the extended interface (the host calls the plug-in). */
enum AEffectXOpcodes : VstInt32
{
    effProcessEvents = 25,

    effCanBeAutomated = 26,
    effString2Parameter = 27,

    effGetProgramNameIndexed = 29,

    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,

    effSetSpeakerArrangement = 42,
    effSetBypass = 44,

    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,

    effKeysRequired = 57, // retired
    effGetVstVersion = 58,

    effGetCurrentMidiProgram = 63,
    effGetSpeakerArrangement = 69,
    effSetTotalSampleToProcess = 73,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

/** Host opcodes added by the extended interface (the plug-in calls the host). */
enum AudioMasterOpcodesX : VstInt32
{
    audioMasterWantMidi = 6, // retired, still sent by synths and MIDI plug-ins
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,

    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,

    audioMasterGetCurrentProcessLevel = 23,

    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,

    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44
};

/** The value passed with effSetProcessPrecision to ask for 64-bit float samples (0 asks for 32-bit). */
enum VstProcessPrecision : VstInt32
{
    kVstProcessPrecision64 = 1
};

/** What effGetPlugCategory answers. The project settings choose one of these. */
enum VstPlugCategory : VstInt32
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11
};

//==============================================================================
/** Values of VstEvent::type. */
enum VstEventTypes : VstInt32
{
    kVstMidiType = 1,
    kVstSysExType = 6
};

/** The common head of every event. */
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize; // size of the whole event record
    VstInt32 deltaFrames;
    VstInt32 flags;

    char data[16];
};

/** A list of events, as the host passes it with effProcessEvents and the plug-in with
    audioMasterProcessEvents. The array is as long as numEvents says; two are declared. */
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];
};

/** A short MIDI message of up to four bytes. */
struct VstMidiEvent
{
    VstInt32 type; // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;

    VstInt32 noteLength;
    VstInt32 noteOffset;

    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

/** A system-exclusive message; the bytes live outside the record. */
struct VstMidiSysexEvent
{
    VstInt32 type; // kVstSysExType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;

    VstInt32 dumpBytes;
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

//==============================================================================
/** Bits of VstTimeInfo::flags, also passed with audioMasterGetTime to say which fields are wanted. */
enum VstTimeInfoFlags : VstInt32
{
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,

    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

/** Values of VstTimeInfo::smpteFrameRate. */
enum VstSmpteFrameRate : VstInt32
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,

    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,

    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

/** The host's transport position, answered to audioMasterGetTime. */
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;

    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate; // VstSmpteFrameRate
    VstInt32 samplesToNextClock;
    VstInt32 flags; // VstTimeInfoFlags
};

//==============================================================================
/** Bits of VstPinProperties::flags. */
enum VstPinPropertiesFlags : VstInt32
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

/** Describes one input or output channel (effGetInputProperties, effGetOutputProperties). */
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;           // VstPinPropertiesFlags
    VstInt32 arrangementType; // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];

    char future[48];
};

//==============================================================================
/** Values of VstSpeakerProperties::type. */
enum VstSpeakerType : VstInt32
{
    kSpeakerL = 1,
    kSpeakerR = 2,
    kSpeakerC = 3,
    kSpeakerLfe = 4,
    kSpeakerLs = 5,
    kSpeakerRs = 6,
    kSpeakerLc = 7,
    kSpeakerRc = 8,
    kSpeakerS = 9,
    kSpeakerSl = 10,
    kSpeakerSr = 11,
    kSpeakerTm = 12,
    kSpeakerTfl = 13,
    kSpeakerTfc = 14,
    kSpeakerTfr = 15,
    kSpeakerTrl = 16,
    kSpeakerTrc = 17,
    kSpeakerTrr = 18,
    kSpeakerLfe2 = 19
};

/** Values of VstSpeakerArrangement::type and VstPinProperties::arrangementType. */
enum VstSpeakerArrangementType : VstInt32
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
    kSpeakerArrStereoSurround = 2,
    kSpeakerArrStereoCenter = 3,
    kSpeakerArrStereoSide = 4,
    kSpeakerArrStereoCLfe = 5,
    kSpeakerArr30Cine = 6,
    kSpeakerArr30Music = 7,
    kSpeakerArr31Cine = 8,
    kSpeakerArr31Music = 9,
    kSpeakerArr40Cine = 10,
    kSpeakerArr40Music = 11,
    kSpeakerArr41Cine = 12,
    kSpeakerArr41Music = 13,
    kSpeakerArr50 = 14,
    kSpeakerArr51 = 15,
    kSpeakerArr60Cine = 16,
    kSpeakerArr60Music = 17,
    kSpeakerArr61Cine = 18,
    kSpeakerArr61Music = 19,
    kSpeakerArr70Cine = 20,
    kSpeakerArr70Music = 21,
    kSpeakerArr71Cine = 22,
    kSpeakerArr71Music = 23,
    kSpeakerArr80Cine = 24,
    kSpeakerArr80Music = 25,
    kSpeakerArr81Cine = 26,
    kSpeakerArr81Music = 27,
    kSpeakerArr102 = 28
};

/** One speaker of an arrangement. */
struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type; // VstSpeakerType

    char future[28];
};

/** A speaker arrangement (effSetSpeakerArrangement, effGetSpeakerArrangement). Records with
    more than eight channels are allocated longer; eight speakers are declared. */
struct VstSpeakerArrangement
{
    VstInt32 type; // VstSpeakerArrangementType
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

//==============================================================================
// The layout hosts expect on x86-64 (Linux and Windows x64 agree).
#if defined(__x86_64__) || defined(_M_X64)
#if defined(__GNUC__) || defined(__clang__)
#define KESTRUNE_VST2_OFFSET_OF(type, member) __builtin_offsetof(type, member)
#else // offsetof comes from <cstddef>, which the includer has included (JUCE's headers do)
#define KESTRUNE_VST2_OFFSET_OF(type, member) offsetof (type, member)
#endif

static_assert (sizeof (VstEvent) == 32, "VstEvent layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstEvent, data) == 16, "VstEvent layout");

static_assert (sizeof (VstEvents) == 32, "VstEvents layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstEvents, reserved) == 8, "VstEvents layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstEvents, events) == 16, "VstEvents layout");

static_assert (sizeof (VstMidiEvent) == 32, "VstMidiEvent layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstMidiEvent, noteLength) == 16, "VstMidiEvent layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstMidiEvent, midiData) == 24, "VstMidiEvent layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstMidiEvent, noteOffVelocity) == 29, "VstMidiEvent layout");

static_assert (sizeof (VstMidiSysexEvent) == 48, "VstMidiSysexEvent layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstMidiSysexEvent, dumpBytes) == 16, "VstMidiSysexEvent layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstMidiSysexEvent, resvd1) == 24, "VstMidiSysexEvent layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstMidiSysexEvent, sysexDump) == 32, "VstMidiSysexEvent layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstMidiSysexEvent, resvd2) == 40, "VstMidiSysexEvent layout");

static_assert (sizeof (VstTimeInfo) == 88, "VstTimeInfo layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstTimeInfo, cycleEndPos) == 56, "VstTimeInfo layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstTimeInfo, timeSigNumerator) == 64, "VstTimeInfo layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstTimeInfo, smpteFrameRate) == 76, "VstTimeInfo layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstTimeInfo, flags) == 84, "VstTimeInfo layout");

static_assert (sizeof (VstPinProperties) == 128, "VstPinProperties layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstPinProperties, flags) == 64, "VstPinProperties layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstPinProperties, arrangementType) == 68, "VstPinProperties layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstPinProperties, shortLabel) == 72, "VstPinProperties layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstPinProperties, future) == 80, "VstPinProperties layout");

static_assert (sizeof (VstSpeakerProperties) == 112, "VstSpeakerProperties layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstSpeakerProperties, name) == 16, "VstSpeakerProperties layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstSpeakerProperties, type) == 80, "VstSpeakerProperties layout");

static_assert (sizeof (VstSpeakerArrangement) == 904, "VstSpeakerArrangement layout");
static_assert (KESTRUNE_VST2_OFFSET_OF (VstSpeakerArrangement, speakers) == 8, "VstSpeakerArrangement layout");

#undef KESTRUNE_VST2_OFFSET_OF
#endif

#pragma pack(pop)
