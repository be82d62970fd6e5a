#pragma once

#include "HostedEffect.h"

#include <functional>
#include <string>
#include <vector>

/** The listening cases of the sound faults, rendered through a hosted plug-in: each one runs a
    real signal through the effect as a host would and measures what a user hears (levels,
    clicks, values that come back from a project). The sound report prints them for both formats;
    the hosted sound tests assert their bounds. */
namespace SoundCases
{
constexpr int blockSize = 512;

/** Largest absolute sample of the main pair, in dBFS (-inf for silence). */
double peakDb (float peak);

/** Slope switch at a fixed cutoff (START = END) with a sine on the cutoff. */
struct SlopeSwitch
{
    int fromSlope = 3;
    int toSlope = 0;
    float resonance = 100.0f;
    float cutoffHz = 1000.0f;
    float sineDb = -20.0f;
    double sampleRate = 48000.0;
};

struct SlopeSwitchResult
{
    double steadyBeforeDb = 0.0; ///< peak of the settled output at the old slope
    double steadyAfterDb = 0.0;  ///< peak of the settled output at the new slope
    double transitionPeakDb = 0.0;
    double transitionTimeAboveMs = 0.0; ///< how long the output stays more than 1 dB above both
    double largestStep = 0.0;           ///< largest sample-to-sample step during the switch
    double largestSteadyStep = 0.0;     ///< the same in the settled output before and after
};

SlopeSwitchResult renderSlopeSwitch (HostedEffect& effect, const SlopeSwitch& c);

/** Host bypass on and off with a steady sine. */
struct BypassCycle
{
    std::vector<std::pair<juce::String, float>> settings; ///< plain values
    float sineHz = 100.0f;
    float sineDb = -1.0f;
    double sampleRate = 48000.0;
    int bypassedBlocks = 47; ///< about 0.5 s at 48 kHz, not a whole number of periods
    bool bypassedFromLoad = false;
};

struct BypassCycleResult
{
    double steadyStep = 0.0;                         ///< largest step of the settled processed output
    double dryStep = 0.0;                            ///< largest step of the input
    double stepIntoBypass = 0.0;                     ///< largest step around the start of the bypass
    double stepOutOfBypass = 0.0;                    ///< largest step around its end
    bool bypassedOutputIsTheInput = false;           ///< once the fade into bypass is over
    double largestDifferenceFromNeverBypassed = 0.0; ///< 20 ms after the bypass ended, to the end
    double levelAfterBypassDb = 0.0;                 ///< RMS of the first 50 ms after the bypass, relative to steady
};

BypassCycleResult renderBypassCycle (HostedEffect& effect, HostedEffect& neverBypassed, const BypassCycle& c);

/** A project saved with LOCK on and reopened. */
struct LockReload
{
    float startHz = 100.0f;
    float endHz = 6000.0f;
    bool restoreBeforeFirstBlock = true; ///< as a host opening a project; otherwise into a running instance
    bool savedWithLock = true;
    bool reopenedLocked = false; ///< LOCK of the instance before the restore
};

struct LockReloadResult
{
    double savedStartHz = 0.0, savedEndHz = 0.0;
    double restoredStartHz = 0.0, restoredEndHz = 0.0; ///< after the first blocks
    double resavedStartHz = 0.0, resavedEndHz = 0.0;   ///< what a save of the reopened instance holds
};

LockReloadResult renderLockReload (HostedEffect& saved, HostedEffect& reopened, const LockReload& c);

/** Every parameter set and the state saved at once, with no message loop; restored elsewhere. */
struct StaleSaveResult
{
    std::vector<std::string> wrong; ///< "ID: set x, came back y"
};

StaleSaveResult renderStaleSave (HostedEffect& saved, HostedEffect& restored);

/** Square-wave automation of START and END between 20 Hz and 20 kHz, and non-finite input. */
struct Abuse
{
    double sampleRate = 16000.0;
    int slope = 0;
    float resonance = 100.0f;
    double periodMs = 50.0; ///< time between two jumps
    double seconds = 10.0;
    int type = 0;
};

struct AbuseResult
{
    double peakDb = 0.0;      ///< largest finite output
    long firstNonFinite = -1; ///< sample index, -1 when none
    long nonFiniteSamples = 0;
};

AbuseResult renderAbuse (HostedEffect& effect, const Abuse& c);

/** One NaN or infinity in the input, then an ordinary signal. */
struct PoisonResult
{
    long nonFiniteSamples = 0;       ///< in the output after the poisoned sample
    double levelAfterSecondDb = 0.0; ///< RMS of the second after, relative to a clean instance
};

PoisonResult renderPoisonedInput (HostedEffect& effect, HostedEffect& clean, float poison, double sampleRate);
} // namespace SoundCases
