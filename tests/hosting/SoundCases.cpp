/*
 * Renders the sound and state cases and returns measurements, leaving the limits to the caller. A
 * case prepares its instances, sets parameters between blocks, feeds a sine or noise and reduces
 * what comes out to peaks, sample-to-sample steps, levels or restored values. Where two instances
 * are compared, both get the same settings and the same number of blocks from the same phase, so
 * that equal indices mean equal moments. The state cases also depend on when the message loop
 * runs, so the order of setting, processing, waiting and saving is part of what they test.
 */
#include "SoundCases.h"

#include "MessageLoop.h"
#include "ParameterTable.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <limits>
#include <random>

namespace SoundCases
{
namespace
{
    /** A sine on both main channels, silence on the side-chain; keeps its phase across blocks. */
    struct Sine
    {
        double hz;
        double amplitude;
        double sampleRate;
        // In radians, kept within one turn so that precision does not fall off in a long render.
        double phase = 0.0;

        void fill (juce::AudioBuffer<float>& buffer)
        {
            // The effect works in place, so a reused buffer still holds the last output; all four
            // channels are wiped before the main pair is written.
            buffer.clear();
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto sample = static_cast<float> (amplitude * std::sin (phase));
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
                phase += 2.0 * juce::MathConstants<double>::pi * hz / sampleRate;
                // One subtraction is enough as long as the frequency is below the sample rate.
                if (phase > 2.0 * juce::MathConstants<double>::pi)
                    phase -= 2.0 * juce::MathConstants<double>::pi;
            }
        }
    };

    double gainOf (double db)
    {
        // Amplitude, not power: -1 dB gives 0.891 and 20 dB gives 10.
        return std::pow (10.0, db / 20.0);
    }

    // The measure for clicks: a jump shows as a step larger than the sine's own. A 100 Hz sine of
    // amplitude 0.891 at 48 kHz moves at most about 0.0117 per sample.
    double largestStep (const std::vector<float>& x, size_t from, size_t to)
    {
        double step = 0.0;
        // The step from the sample before the range into its first sample counts too; index 0 has
        // no predecessor, so the loop starts at 1 at the earliest.
        for (size_t i = juce::jmax<size_t> (from, 1); i < juce::jmin (to, x.size()); ++i)
            step = juce::jmax (step, std::abs (static_cast<double> (x[i]) - static_cast<double> (x[i - 1])));
        return step;
    }

    float peakOf (const std::vector<float>& x, size_t from, size_t to)
    {
        float peak = 0.0f;
        for (size_t i = from; i < juce::jmin (to, x.size()); ++i)
            peak = juce::jmax (peak, std::abs (x[i]));
        return peak;
    }

    double rmsOf (const std::vector<float>& x, size_t from, size_t to)
    {
        double sum = 0.0;
        size_t count = 0;
        for (size_t i = from; i < juce::jmin (to, x.size()); ++i, ++count)
            sum += static_cast<double> (x[i]) * static_cast<double> (x[i]);
        // An empty range gives 0 instead of a division by zero.
        return count > 0 ? std::sqrt (sum / static_cast<double> (count)) : 0.0;
    }

    /** Runs blocks of a sine through the effect and appends the left output (and the left input). */
    void run (HostedEffect& effect,
              Sine& sine,
              int numBlocks,
              std::vector<float>& output,
              std::vector<float>* input = nullptr)
    {
        juce::AudioBuffer<float> buffer (4, blockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            sine.fill (buffer);
            // Taken before process, which overwrites the buffer with the output.
            if (input != nullptr)
                input->insert (input->end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            effect.process (buffer);
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
    }

    int blocksIn (double seconds, double sampleRate)
    {
        // Rounded up, so the render lasts at least the time asked for.
        return static_cast<int> (std::ceil (seconds * sampleRate / blockSize));
    }

    /** The values of the PARAM elements of a plug-in chunk. */
    double chunkValue (const juce::MemoryBlock& chunk, const juce::String& id)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
        const auto* param = xml != nullptr ? xml->getChildByAttribute ("id", id) : nullptr;
        // NaN for an unreadable chunk or a missing parameter, so no comparison with the result can
        // pass by accident.
        return param != nullptr ? param->getDoubleAttribute ("value") : std::numeric_limits<double>::quiet_NaN();
    }

    /** Delivers the message thread's messages for a while, the framework's timers included. */
    void letTheMessageLoopRun (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
        while (juce::Time::getMillisecondCounter() < end)
        {
            // Messages are delivered in short rounds with a sleep between them, which gives timers
            // time to fall due without a busy loop.
            dispatchPendingMessages();
            juce::Thread::sleep (5);
        }
    }
} // namespace

double peakDb (float peak)
{
    // Full scale is 0 dB, half of it -6.02 dB, and silence minus infinity.
    return 20.0 * std::log10 (static_cast<double> (peak));
}

SlopeSwitchResult renderSlopeSwitch (HostedEffect& effect, const SlopeSwitch& c)
{
    effect.prepare (c.sampleRate, blockSize);
    effect.setPlain (ParameterIds::start, c.cutoffHz);
    // START and END get the same frequency, which holds the cutoff still, so changes in the output
    // come from the slope alone.
    effect.setPlain (ParameterIds::end, c.cutoffHz);
    effect.setPlain (ParameterIds::resonance, c.resonance);
    effect.setPlain (ParameterIds::type, 0.0f);
    effect.setPlain (ParameterIds::slope, static_cast<float> (c.fromSlope));

    Sine sine { c.cutoffHz, gainOf (c.sineDb), c.sampleRate };
    std::vector<float> before, after;
    run (effect, sine, blocksIn (1.5, c.sampleRate), before);
    effect.setPlain (ParameterIds::slope, static_cast<float> (c.toSlope));
    // The same sine goes on with its phase unbroken across the switch, so a jump at the seam is
    // the effect's doing.
    run (effect, sine, blocksIn (2.0, c.sampleRate), after);

    const auto quarter = static_cast<size_t> (0.25 * c.sampleRate);
    SlopeSwitchResult result;
    // The last quarter second of each stretch stands for the settled state.
    result.steadyBeforeDb = peakDb (peakOf (before, before.size() - quarter, before.size()));
    result.steadyAfterDb = peakDb (peakOf (after, after.size() - quarter, after.size()));
    // Covers the whole stretch after the switch, settled end included, so it is never below
    // steadyAfterDb.
    result.transitionPeakDb = peakDb (peakOf (after, 0, after.size()));

    // One decibel above the louder steady state, as an amplitude: with -3 and -6 dB the bound is
    // -2 dB, or 0.794.
    const auto bound = static_cast<float> (gainOf (juce::jmax (result.steadyBeforeDb, result.steadyAfterDb) + 1.0));
    // One millisecond, 48 samples at 48 kHz, so the number of windows above the bound is the time
    // in milliseconds. A window counts in full if a single sample exceeds the bound.
    const auto window = static_cast<size_t> (c.sampleRate / 1000.0);
    int windowsAbove = 0;
    for (size_t from = 0; from + window <= after.size(); from += window)
        if (peakOf (after, from, from + window) > bound)
            ++windowsAbove;
    result.transitionTimeAboveMs = windowsAbove;

    // The end of the old stretch goes in front, so that the step from the last sample before the
    // switch to the first one after it is measured too.
    std::vector<float> joined (before.end() - static_cast<long> (quarter), before.end());
    joined.insert (joined.end(), after.begin(), after.end());
    result.largestStep = largestStep (joined, 0, joined.size());
    result.largestSteadyStep = juce::jmax (largestStep (before, before.size() - quarter, before.size()),
                                           largestStep (after, after.size() - quarter, after.size()));
    return result;
}

BypassCycleResult renderBypassCycle (HostedEffect& effect, HostedEffect& neverBypassed, const BypassCycle& c)
{
    // Both instances start alike, so later differences can only come from the bypass.
    for (auto* e : { &effect, &neverBypassed })
    {
        e->prepare (c.sampleRate, blockSize);
        for (const auto& [id, plain] : c.settings)
            e->setPlain (id, plain);
    }

    Sine sine { c.sineHz, gainOf (c.sineDb), c.sampleRate };
    // Copied before the first block, so both sines start at phase zero and stay identical as long
    // as both run the same number of blocks.
    Sine sameSine = sine;
    std::vector<float> output, input, reference;
    const int settleBlocks = blocksIn (1.0, c.sampleRate);

    if (c.bypassedFromLoad)
        effect.setBypassed (true);

    run (effect, sine, settleBlocks, output, &input);
    run (neverBypassed, sameSine, settleBlocks, reference);

    // For an instance bypassed since load the bypassed stretch begins at sample 0 and the settling
    // run above is that stretch.
    size_t bypassStart = 0;
    if (!c.bypassedFromLoad)
    {
        bypassStart = output.size();
        effect.setBypassed (true);
        run (effect, sine, c.bypassedBlocks, output, &input);
        // The reference runs on during the bypass; without this its samples would no longer line
        // up with the output.
        run (neverBypassed, sameSine, c.bypassedBlocks, reference);
    }

    const size_t bypassEnd = output.size();
    effect.setBypassed (false);
    run (effect, sine, settleBlocks, output, &input);
    run (neverBypassed, sameSine, settleBlocks, reference);

    const auto ms = [&c] (double milliseconds) { return static_cast<size_t> (milliseconds * c.sampleRate / 1000.0); };

    BypassCycleResult result;
    // The last half second of the reference, when its filters have settled, shows the effect's
    // normal step.
    result.steadyStep = largestStep (reference, reference.size() - ms (500), reference.size());
    result.dryStep = largestStep (input, 0, input.size());
    // Skipped when bypassed from load: there is no transition to measure, and bypassStart -
    // blockSize would wrap around below zero.
    if (!c.bypassedFromLoad)
        result.stepIntoBypass = largestStep (output, bypassStart - blockSize, bypassStart + ms (100));
    // Starts one block before the change, so the seam between the two runs lies inside the range.
    result.stepOutOfBypass = largestStep (output, bypassEnd - blockSize, bypassEnd + ms (100));

    result.bypassedOutputIsTheInput = true;
    // The first 20 ms, 960 samples at 48 kHz, are left to the fade. After that the samples must
    // match exactly, so even a rounding difference or a delay of one sample shows.
    for (size_t i = bypassStart + ms (20); i < bypassEnd; ++i)
        if (output[i] != input[i])
            result.bypassedOutputIsTheInput = false;

    // The fade back gets 20 ms as well. What follows can equal the reference only if the effect's
    // inner state followed the input while bypassed.
    for (size_t i = bypassEnd + ms (20); i < output.size(); ++i)
        result.largestDifferenceFromNeverBypassed = juce::jmax (
            result.largestDifferenceFromNeverBypassed, static_cast<double> (std::abs (output[i] - reference[i])));

    // Measured from the very moment the bypass ends, fade included, so a dip or bump on the way
    // back moves it away from 0 dB. Half the level would read -6.02 dB.
    result.levelAfterBypassDb = 20.0 * std::log10 (rmsOf (output, bypassEnd, bypassEnd + ms (50)) /
                                                   rmsOf (reference, bypassEnd, bypassEnd + ms (50)));
    return result;
}

LockReloadResult renderLockReload (HostedEffect& saved, HostedEffect& reopened, const LockReload& c)
{
    const double sampleRate = 48000.0;
    Sine sine { 440.0, 0.1, sampleRate };
    std::vector<float> ignored;

    saved.prepare (sampleRate, blockSize);
    // Two blocks first, so START and END change on a running instance.
    run (saved, sine, 2, ignored);
    saved.setPlain (ParameterIds::start, c.startHz);
    saved.setPlain (ParameterIds::end, c.endHz);
    run (saved, sine, 2, ignored);
    // LOCK is set last, after START and END have been through processing with their new values.
    saved.setPlain (ParameterIds::lock, c.savedWithLock ? 1.0f : 0.0f);
    run (saved, sine, 2, ignored);
    letTheMessageLoopRun (600); // the framework writes the values into its tree on its timer

    LockReloadResult result;
    // Read just before the save, so this is what the host showed when the project was stored.
    result.savedStartHz = static_cast<double> (saved.getPlain (ParameterIds::start));
    result.savedEndHz = static_cast<double> (saved.getPlain (ParameterIds::end));
    const auto state = saved.getState();

    // Set before the restore, so the state arrives at an instance that already has LOCK on.
    if (c.reopenedLocked)
        reopened.setPlain (ParameterIds::lock, 1.0f);

    if (c.restoreBeforeFirstBlock)
    {
        // The order in which a host opens a project: state first, then prepare, with no audio
        // processed yet.
        reopened.setState (state);
        reopened.prepare (sampleRate, blockSize);
    }
    else
    {
        reopened.prepare (sampleRate, blockSize);
        run (reopened, sine, 2, ignored);
        reopened.setState (state);
    }

    // Blocks and timers both get a chance to act on the restored values, so a late overwrite of
    // START or END is caught by the reads below.
    run (reopened, sine, 4, ignored);
    letTheMessageLoopRun (600);

    result.restoredStartHz = static_cast<double> (reopened.getPlain (ParameterIds::start));
    result.restoredEndHz = static_cast<double> (reopened.getPlain (ParameterIds::end));
    const auto chunk = reopened.getPluginChunk();
    // Taken from the chunk of a new save, where the values are plain ones in Hz, and so
    // independent of what the host's parameters report.
    result.resavedStartHz = chunkValue (chunk, ParameterIds::start);
    result.resavedEndHz = chunkValue (chunk, ParameterIds::end);
    return result;
}

StaleSaveResult renderStaleSave (HostedEffect& saved, HostedEffect& restored)
{
    // A value away from its default for every parameter, in table order.
    const float moved[] = { -7.3f, 4.2f, 83.0f, 12.0f, 27.0f, 333.3f, 7777.0f, -41.0f, 1.0f, 1.0f, 1.0f, 2.0f, 1.0f };
    // The values are matched to the table by position, so a parameter added without a value here
    // stops the build.
    static_assert (std::size (moved) == static_cast<size_t> (numParameters));

    saved.prepare (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (4, blockSize);
    buffer.clear();
    saved.process (buffer);

    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        saved.setPlain (table[i].id, moved[i]);

    // No block and no message is processed between the changes and this save; a wait here would
    // defeat the case.
    const auto state = saved.getState();
    restored.setState (state);

    StaleSaveResult result;
    for (size_t i = 0; i < table.size(); ++i)
    {
        // Read back from the saved instance instead of computed from the list, so a value its
        // range has rounded does not count as lost.
        const float expected = saved.getNormalised (table[i].id);
        const float cameBack = restored.getNormalised (table[i].id);
        // The tolerance is in normalised units, a millionth of the range, whatever the parameter's
        // plain unit is.
        if (std::abs (cameBack - expected) > 1.0e-6f)
            result.wrong.push_back (table[i].id.toStdString() + ": set " + juce::String (moved[i]).toStdString() +
                                    ", came back " + juce::String (plainOf (table[i].id, cameBack)).toStdString());
    }
    return result;
}

AbuseResult renderAbuse (HostedEffect& effect, const Abuse& c)
{
    // At 8 kHz and 50 ms the period is 400 samples and the block 100, so the cutoff jumps with
    // every fourth block.
    const auto period = static_cast<int> (std::lround (c.periodMs * c.sampleRate / 1000.0));
    const int block = period / 4;
    effect.prepare (c.sampleRate, block);
    effect.setPlain (ParameterIds::resonance, c.resonance);
    effect.setPlain (ParameterIds::slope, static_cast<float> (c.slope));
    effect.setPlain (ParameterIds::type, static_cast<float> (c.type));

    // A fixed seed, so repeated runs get the same noise.
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    juce::AudioBuffer<float> buffer (4, block);
    AbuseResult result;
    float peak = 0.0f;
    const long numSamples = static_cast<long> (c.seconds * c.sampleRate);

    for (long position = 0; position < numSamples; position += block)
    {
        if (position % period == 0)
        {
            // Even periods are at 20 kHz and odd ones at 20 Hz: with a period of 400, sample 0
            // sets 20 kHz, sample 400 sets 20 Hz and sample 800 goes back.
            const float hz = (position / period) % 2 == 0 ? 20000.0f : 20.0f;
            effect.setPlain (ParameterIds::start, hz);
            effect.setPlain (ParameterIds::end, hz);
        }

        buffer.clear();
        for (int i = 0; i < block; ++i)
            buffer.setSample (0, i, noise (rng)), buffer.setSample (1, i, noise (rng));
        effect.process (buffer);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < block; ++i)
            {
                const float y = buffer.getSample (channel, i);
                // Samples that are not finite are counted apart and kept out of the peak, which
                // therefore still describes the finite output.
                if (!std::isfinite (y))
                {
                    ++result.nonFiniteSamples;
                    // Negative means none found so far; the position counts samples from the start
                    // of the render.
                    if (result.firstNonFinite < 0)
                        result.firstNonFinite = position + i;
                }
                else
                    peak = juce::jmax (peak, std::abs (y));
            }
    }

    result.peakDb = peakDb (peak);
    return result;
}

PoisonResult renderPoisonedInput (HostedEffect& effect, HostedEffect& clean, float poison, double sampleRate)
{
    for (auto* e : { &effect, &clean })
    {
        e->prepare (sampleRate, blockSize);
        e->setPlain (ParameterIds::resonance, 100.0f);
    }

    // One sine fills one buffer and the other is copied from it, so the instances hear the same
    // input except for the replaced sample.
    Sine sine { 440.0, 0.25, sampleRate };
    juce::AudioBuffer<float> poisoned (4, blockSize), unpoisoned (4, blockSize);
    const int before = blocksIn (0.5, sampleRate), after = blocksIn (1.0, sampleRate);
    PoisonResult result;
    double sumPoisoned = 0.0, sumClean = 0.0;

    for (int block = 0; block < before + after; ++block)
    {
        sine.fill (poisoned);
        unpoisoned.makeCopyOf (poisoned);
        // The bad value goes in once, after half a second of normal running, so the filters hold
        // signal when it arrives.
        if (block == before)
        {
            // One sample of the main pair is not a number: the clean instance gets silence there.
            for (int channel = 0; channel < 2; ++channel)
            {
                poisoned.setSample (channel, 100, poison);
                unpoisoned.setSample (channel, 100, 0.0f);
            }
        }

        effect.process (poisoned);
        clean.process (unpoisoned);

        // Nothing is measured before the poisoned block. That block itself counts towards the
        // non-finite samples but not towards the level.
        if (block < before)
            continue;
        for (int i = 0; i < blockSize; ++i)
        {
            const float y = poisoned.getSample (0, i), reference = unpoisoned.getSample (0, i);
            // Both channels are checked, but a sample time counts once even if both are bad. The
            // level uses the left channel.
            if (!std::isfinite (y) || !std::isfinite (poisoned.getSample (1, i)))
                ++result.nonFiniteSamples;
            else if (block > before)
                sumPoisoned += static_cast<double> (y) * static_cast<double> (y);
            // Added even where the poisoned output was not finite, so samples lost there pull the
            // level down instead of going unnoticed.
            if (block > before)
                sumClean += static_cast<double> (reference) * static_cast<double> (reference);
        }
    }

    // A ratio of energies over the same samples, hence 10 and not 20: equal energy gives 0 dB,
    // half of it -3.01 dB.
    result.levelAfterSecondDb = 10.0 * std::log10 (sumPoisoned / sumClean);
    return result;
}
} // namespace SoundCases
