/*
 * Prints five numbered sections for each plug-in format. A section loads new instances through
 * load(), fills a case from SoundCases, hands both to the matching render function and prints the
 * figures that come back; nothing is measured here. The sections share no state, so each can run
 * alone, but all of them need the JUCE initialiser that main() creates first. An instance that
 * cannot be loaded ends its section, and main() goes on with the next.
 */
#include "ParameterTable.h"
#include "SoundCases.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <limits>

// Renders the listening cases of the sound faults through the built plug-ins, VST3 and VST 2.4,
// and prints what a user would hear. Not a test: the figures are for reading (before and after a
// change to the engine or the processor); the hosted sound tests assert the bounds.

namespace
{
using namespace SoundCases;

// The caller owns the instance and must check it for null. The reason is already printed here, so
// callers simply return.
std::unique_ptr<HostedEffect> load (HostedEffect::Format format)
{
    std::string error;
    auto effect = HostedEffect::load (format, error);
    if (effect == nullptr)
        std::printf ("cannot load: %s\n", error.c_str());
    return effect;
}

// The index must be 0 to 3, as the range is not checked: 0 gives "12" and 3 gives "48".
const char* slopeName (int slope)
{
    static const char* names[] = { "12", "24", "36", "48" };
    return names[slope];
}

void reportSlopeSwitches (HostedEffect::Format format)
{
    // The cutoff, the sine level and the sample rate in this heading are the defaults of
    // SlopeSwitch, which the loop leaves alone. The text is fixed, so a changed default needs a
    // changed heading.
    std::printf ("\n1. Slope switch, cutoff 1 kHz (START = END), 1 kHz sine at -20 dBFS, low-pass, 48 kHz\n");
    std::printf ("   %-9s %5s  %12s %12s %12s %10s %10s %10s\n",
                 "slope",
                 "res %",
                 "steady old",
                 "steady new",
                 "peak",
                 "ms > +1 dB",
                 "step",
                 "steady st.");
    const std::pair<int, int> pairs[] = { { 3, 0 }, { 3, 1 }, { 1, 0 }, { 2, 0 }, { 3, 2 }, { 0, 3 } };
    for (const float resonance : { 100.0f, 50.0f, 0.0f })
        for (const auto& [from, to] : pairs)
        {
            // Every row gets its own instance, 3 resonances x 6 pairs = 18 per format, so no
            // setting or filter state left by one switch can colour the figures of the next.
            auto effect = load (format);
            if (effect == nullptr)
                return;
            SlopeSwitch c;
            c.fromSlope = from;
            c.toSlope = to;
            c.resonance = resonance;
            const auto r = renderSlopeSwitch (*effect, c);
            std::printf ("   %2s -> %2s %5.0f  %+10.1f dB %+10.1f dB %+10.1f dB %10.0f %10.4f %10.4f\n",
                         slopeName (from),
                         slopeName (to),
                         static_cast<double> (resonance),
                         r.steadyBeforeDb,
                         r.steadyAfterDb,
                         r.transitionPeakDb,
                         r.transitionTimeAboveMs,
                         r.largestStep,
                         r.largestSteadyStep);
        }
}

void reportBypass (HostedEffect::Format format)
{
    // 47 x 512 = 24064 samples, or 0.501 s. A 100 Hz period is 480 samples, so the bypass lasts
    // 50.13 periods and ends at another phase of the sine than it began.
    std::printf ("\n2. Host bypass for 47 blocks of 512 (0.5 s), 100 Hz sine at -1 dBFS, 48 kHz\n");
    std::printf ("   %-34s %9s %9s %9s %9s %8s %10s %10s\n",
                 "setting",
                 "dry step",
                 "wet step",
                 "step in",
                 "step out",
                 "dry=in",
                 "diff after",
                 "level 50ms");

    struct Setting
    {
        const char* name;
        std::vector<std::pair<juce::String, float>> values;
        bool fromLoad;
    };
    // Values are plain, not normalised: resonance 100.0f means 100 %. An empty list sets nothing.
    // The last row differs from the first only in being bypassed from the load on.
    const Setting settings[] = {
        { "bright (defaults: LPF 160 Hz-2.5 kHz)", {}, false },
        { "dark (FLIP on, resonance 100 %)",
          { { ParameterIds::flip, 1.0f }, { ParameterIds::resonance, 100.0f } },
          false },
        { "bypassed since load (defaults)", {}, true },
    };

    for (const auto& s : settings)
    {
        // The second instance gives the output without any bypass that "diff after" is measured
        // against. Both arguments have the same type, so swapping them below would still compile.
        auto effect = load (format), reference = load (format);
        if (effect == nullptr || reference == nullptr)
            return;
        BypassCycle c;
        c.settings = s.values;
        c.bypassedFromLoad = s.fromLoad;
        const auto r = renderBypassCycle (*effect, *reference, c);
        std::printf ("   %-34s %9.4f %9.4f %9.4f %9.4f %8s %10.4f %+8.1f dB\n",
                     s.name,
                     r.dryStep,
                     r.steadyStep,
                     r.stepIntoBypass,
                     r.stepOutOfBypass,
                     r.bypassedOutputIsTheInput ? "yes" : "no",
                     r.largestDifferenceFromNeverBypassed,
                     r.levelAfterBypassDb);
    }
}

void reportLockReload (HostedEffect::Format format)
{
    std::printf ("\n3. Saved with LOCK on, reopened (host shows / the instance's own value, saved again)\n");
    // The values fill startHz, endHz and restoreBeforeFirstBlock by position; savedWithLock stays
    // true and reopenedLocked false. A field inserted before these in LockReload would shift them.
    const LockReload cases[] = { { 100.0f, 6000.0f, true }, { 100.0f, 1000.0f, false } };
    for (const auto& c : cases)
    {
        auto saved = load (format), reopened = load (format);
        if (saved == nullptr || reopened == nullptr)
            return;
        const auto r = renderLockReload (*saved, *reopened, c);
        std::printf ("   %-34s saved START %7.1f END %7.1f -> host shows START %7.1f END %7.1f, saved again "
                     "START %7.1f END %7.1f\n",
                     c.restoreBeforeFirstBlock ? "restored before the first block" : "restored into a running instance",
                     r.savedStartHz,
                     r.savedEndHz,
                     r.restoredStartHz,
                     r.restoredEndHz,
                     r.resavedStartHz,
                     r.resavedEndHz);
    }
}

void reportStaleSave (HostedEffect::Format format)
{
    std::printf ("\n4. Every parameter set, saved at once without a message loop, restored into a new instance\n");
    // The values are restored into a second instance because the first still holds them, which
    // would hide a value missing from the saved state.
    auto saved = load (format), restored = load (format);
    if (saved == nullptr || restored == nullptr)
        return;
    const auto r = renderStaleSave (*saved, *restored);
    std::printf ("   %zu of %d values came back wrong\n", r.wrong.size(), numParameters);
    for (const auto& line : r.wrong)
        std::printf ("     %s\n", line.c_str());
}

void reportAbuse (HostedEffect::Format format)
{
    std::printf ("\n5. START and END jumping together between 20 Hz and 20 kHz every 50 ms, resonance 100 %%, "
                 "noise at -12 dBFS, 10 s\n");
    std::printf ("   %8s %6s %5s %14s %18s %12s\n", "rate", "slope", "type", "peak", "first non-finite", "non-finite");
    // 7 rates x 2 slopes x 2 types make 28 renders of 10 s each, 280 s of audio per format. Slopes
    // 0 and 3 are the two ends of the slopeName() table.
    for (const double rate : { 8000.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 96000.0 })
        for (const int slope : { 0, 3 })
            for (const int type : { 0, 1 })
            {
                auto effect = load (format);
                if (effect == nullptr)
                    return;
                Abuse c;
                c.sampleRate = rate;
                c.slope = slope;
                c.type = type;
                const auto r = renderAbuse (*effect, c);
                // The peak counts finite samples only, so it has to be read together with the last
                // two columns. A first non-finite index of -1 means there was none.
                std::printf ("   %8.0f %6s %5s %+11.1f dB %18ld %12ld\n",
                             rate,
                             slopeName (slope),
                             type == 0 ? "lpf" : "hpf",
                             r.peakDb,
                             r.firstNonFinite,
                             r.nonFiniteSamples);
            }

    std::printf ("   one non-finite input sample, then a 440 Hz sine at -12 dBFS, resonance 100 %%, 48 kHz:\n");
    for (const float poison : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        // The level is relative to the second instance, so both are loaded anew for each kind of
        // bad sample and nothing carries over from NaN to infinity.
        auto effect = load (format), clean = load (format);
        if (effect == nullptr || clean == nullptr)
            return;
        const auto r = renderPoisonedInput (*effect, *clean, poison, 48000.0);
        // The label needs isnan because NaN is unequal even to itself; a comparison with
        // quiet_NaN() would never match.
        std::printf ("     %-4s: %ld non-finite output samples in the next second, level %+.1f dB against a clean "
                     "instance\n",
                     std::isnan (poison) ? "NaN" : "+inf",
                     r.nonFiniteSamples,
                     r.levelAfterSecondDb);
    }
}
} // namespace

int main (int argc, char** argv)
{
    // Declared first so that it is destroyed last: JUCE has to be up before the first plug-in
    // loads and stay up until the last one is gone.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // The whole argument is compared, so "3" runs the lock section for both formats, while "6" or
    // "12" matches no section and prints just the format headings.
    const juce::String only = argc > 1 ? juce::String (argv[1]) : juce::String();

    for (const auto format : { HostedEffect::Format::vst3, HostedEffect::Format::vst2 })
    {
        std::printf ("==== %s ====\n", format == HostedEffect::Format::vst3 ? "VST3" : "VST 2.4");
        if (only.isEmpty() || only == "1")
            reportSlopeSwitches (format);
        if (only.isEmpty() || only == "2")
            reportBypass (format);
        if (only.isEmpty() || only == "3")
            reportLockReload (format);
        if (only.isEmpty() || only == "4")
            reportStaleSave (format);
        if (only.isEmpty() || only == "5")
            reportAbuse (format);
        std::printf ("\n");
    }
    // The exit code is 0 even when a plug-in could not be loaded; that shows only in the printed
    // text.
    return 0;
}
