#include "ParameterTable.h"
#include "SoundCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

// What a user hears and keeps, through both built plug-ins as hosts load them: the built
// Kestrune.vst3 through JUCE's VST3 hosting and the VST 2.4 library through our own host.

namespace
{
using Format = HostedEffect::Format;
using namespace SoundCases;

class HostedSound : public testing::TestWithParam<Format>
{
protected:
    std::unique_ptr<HostedEffect> load()
    {
        std::string error;
        auto effect = HostedEffect::load (GetParam(), error);
        EXPECT_NE (effect, nullptr) << error;
        return effect;
    }
};

std::string formatName (const testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst3 ? "Vst3" : "Vst2";
}
} // namespace

// Slope switched with a 1 kHz sine on a fixed 1 kHz cutoff: the crossfade never lifts the output
// more than 1 dB above the louder of the two settled slopes, and it does not click.
TEST_P (HostedSound, SlopeSwitchStaysWithinTheLouderSteadyState)
{
    auto effect = load();
    ASSERT_TRUE (effect != nullptr);

    for (const float resonance : { 100.0f, 50.0f })
        for (const auto& [from, to] :
             { std::pair { 3, 0 }, std::pair { 3, 1 }, std::pair { 1, 0 }, std::pair { 0, 3 } })
        {
            SCOPED_TRACE (testing::Message() << "slope " << from << " to " << to << ", resonance " << resonance);
            SlopeSwitch c;
            c.fromSlope = from;
            c.toSlope = to;
            c.resonance = resonance;
            const auto r = renderSlopeSwitch (*effect, c);

            EXPECT_LE (r.transitionPeakDb, std::max (r.steadyBeforeDb, r.steadyAfterDb) + 1.0);
            EXPECT_EQ (r.transitionTimeAboveMs, 0.0);
            EXPECT_LE (r.largestStep, 1.1 * r.largestSteadyStep);
        }
}

// Every parameter set and the project saved at once, before any message loop has run: the saved
// state holds every new value.
TEST_P (HostedSound, StateSavedRightAfterEveryChangeHoldsTheNewValues)
{
    auto saved = load(), restored = load();
    ASSERT_TRUE (saved != nullptr && restored != nullptr);

    const auto result = renderStaleSave (*saved, *restored);
    for (const auto& wrong : result.wrong)
        ADD_FAILURE() << wrong;
}

// The host's bypass on and off with a 100 Hz sine at -1 dBFS: neither way clicks, the bypassed
// output is the input, and leaving the bypass lands on what an instance that was never bypassed
// plays, also for an instance bypassed since it was loaded.
TEST_P (HostedSound, BypassFadesBothWaysOverTheRunningEngine)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, float>> settings;
        bool fromLoad;
    };
    const Case cases[] = {
        { "defaults", {}, false },
        { "flipped, resonance 100 %", { { ParameterIds::flip, 1.0f }, { ParameterIds::resonance, 100.0f } }, false },
        { "bypassed since load", {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto effect = load(), neverBypassed = load();
        ASSERT_TRUE (effect != nullptr && neverBypassed != nullptr);

        BypassCycle cycle;
        cycle.settings = c.settings;
        cycle.bypassedFromLoad = c.fromLoad;
        const auto r = renderBypassCycle (*effect, *neverBypassed, cycle);

        // The 2 % is what the fade's own slope can add to a blend of two slightly shifted sines.
        const double steadyStep = 1.02 * std::max (r.dryStep, r.steadyStep);
        EXPECT_LE (r.stepIntoBypass, steadyStep);
        EXPECT_LE (r.stepOutOfBypass, steadyStep);
        EXPECT_TRUE (r.bypassedOutputIsTheInput);
        EXPECT_EQ (r.largestDifferenceFromNeverBypassed, 0.0);
        EXPECT_NEAR (r.levelAfterBypassDb, 0.0, 0.5);
    }
}

// A project saved with LOCK on or off and reopened, before the first block or into a running
// instance with LOCK on or off: the host and a new save see START and END as they were saved.
TEST_P (HostedSound, ReopenedProjectHoldsTheSavedStartAndEnd)
{
    for (const bool savedWithLock : { true, false })
        for (const bool beforeFirstBlock : { true, false })
            for (const bool reopenedLocked : { false, true })
                for (const auto& [startHz, endHz] : { std::pair { 100.0f, 6000.0f }, std::pair { 4000.0f, 20.0f } })
                {
                    SCOPED_TRACE (testing::Message() << "LOCK " << savedWithLock << ", before the first block "
                                                     << beforeFirstBlock << ", reopened locked " << reopenedLocked
                                                     << ", START " << startHz << " END " << endHz);
                    auto saved = load(), reopened = load();
                    ASSERT_TRUE (saved != nullptr && reopened != nullptr);

                    LockReload c;
                    c.startHz = startHz;
                    c.endHz = endHz;
                    c.savedWithLock = savedWithLock;
                    c.restoreBeforeFirstBlock = beforeFirstBlock;
                    c.reopenedLocked = reopenedLocked;
                    const auto r = renderLockReload (*saved, *reopened, c);

                    EXPECT_EQ (r.restoredStartHz, r.savedStartHz);
                    EXPECT_EQ (r.restoredEndHz, r.savedEndHz);
                    EXPECT_NEAR (r.resavedStartHz, r.savedStartHz, 0.001);
                    EXPECT_NEAR (r.resavedEndHz, r.savedEndHz, 0.001);
                }
}

// START and END jumping between 20 Hz and 20 kHz every 50 ms at resonance 100 %, at the low rates
// where the filters used to run away, and one NaN or infinity in the input: the output stays
// finite, within the level this abuse reaches at the usual rates, and a poisoned instance goes on
// as a clean one.
TEST_P (HostedSound, AbuseAndNonFiniteInputLeaveTheOutputFinite)
{
    for (const double rate : { 8000.0, 16000.0 })
        for (const int slope : { 0, 3 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, slope " << slope);
            auto effect = load();
            ASSERT_TRUE (effect != nullptr);

            Abuse c;
            c.sampleRate = rate;
            c.slope = slope;
            c.seconds = 3.0;
            const auto r = renderAbuse (*effect, c);
            EXPECT_EQ (r.nonFiniteSamples, 0);
            EXPECT_LT (r.peakDb, 50.0);
        }

    for (const float poison : { std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (poison);
        auto effect = load(), clean = load();
        ASSERT_TRUE (effect != nullptr && clean != nullptr);

        const auto r = renderPoisonedInput (*effect, *clean, poison, 48000.0);
        EXPECT_EQ (r.nonFiniteSamples, 0);
        EXPECT_NEAR (r.levelAfterSecondDb, 0.0, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSound, testing::Values (Format::vst3, Format::vst2), formatName);
