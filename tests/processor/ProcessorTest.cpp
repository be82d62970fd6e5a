/*
 * Checks the processor from the host's side: its fixed answers, bus layouts, parameter list, the
 * hand-over of parameter changes, and the audio it writes. Most tests build a fresh processor,
 * wrap it in a ProcessorDriver, prepare it, set parameters and run a block, because a changed
 * value reaches the engine and the gains during the next processBlock and not at the set itself.
 * The results are then read from the engine, the gains or the buffer. A recording subclass shows
 * which IDs were handed over and in what order, and a hand-built chain of gains and engine
 * supplies the expected samples for the audio comparison.
 */
#include "AudioThreadCounter.h"
#include "LayoutCases.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <thread>

namespace
{
using juce::AudioChannelSet;

/** The processor with every handed-over ID recorded before it takes effect. */
class RecordingTemplate01AudioProcessor : public Template01AudioProcessor
{
public:
    // Logs the ID first and then forwards it to the base class, so the settings still change as
    // they do in the plain processor.
    void parameterValueChanged (juce::String id) override
    {
        handedOver.add (id);
        Template01AudioProcessor::parameterValueChanged (id);
    }

    // Grows with each hand-over and keeps duplicates, so an ID handed over twice fails a
    // comparison. A test clears it before looking at a later phase.
    juce::StringArray handedOver;
};

// Collects the IDs in row order, so a comparison with handedOver checks the sequence as well as
// the content.
juce::StringArray tableIds()
{
    juce::StringArray ids;
    for (const auto& row : parameterTable())
        ids.add (row.id);
    return ids;
}

/** The signal road written out by hand: input gain, engine and output gain, with the engine and
    the gains given the processor's parameter values in table order, then the sample rate. */
struct ReferenceChain
{
    // Reads each parameter once, here. Build the chain after the last parameter change, since a
    // later set on the processor does not reach it and the two outputs would drift apart.
    ReferenceChain (const Template01AudioProcessor& processor, double sampleRate)
    {
        const auto value = [&] (const juce::String& id) { return processor.getParameterValue (id); };
        inputGain.setDb (static_cast<double> (value (ParameterIds::input)));
        outputGain.setDb (static_cast<double> (value (ParameterIds::output)));
        engine.setResonance (static_cast<double> (value (ParameterIds::resonance)));
        engine.setAttack (static_cast<double> (value (ParameterIds::attack)));
        engine.setRelease (static_cast<double> (value (ParameterIds::release)));
        engine.setStart (static_cast<double> (value (ParameterIds::start)));
        engine.setEnd (static_cast<double> (value (ParameterIds::end)));
        engine.setBias (static_cast<double> (value (ParameterIds::bias)));
        // The two switches use different thresholds: the side-chain is on from 0.5 upwards, while
        // the flip below is on for anything but zero. A value of 0.25 would leave the first off
        // and turn the second on.
        engine.setSidechain (value (ParameterIds::sidechain) >= 0.5f);
        // The casts to int cut off the fraction instead of rounding, so 1.0 gives type 1 and 1.9
        // would as well.
        engine.setType (static_cast<int> (value (ParameterIds::type)));
        engine.setSlope (static_cast<int> (value (ParameterIds::slope)));
        engine.setFlip (value (ParameterIds::flip) != 0.0f);

        engine.prepare (sampleRate);
        inputGain.setSampleRate (sampleRate);
        outputGain.setSampleRate (sampleRate);
    }

    // Works in place on one sample pair. The side-chain level goes straight to the engine, so the
    // input gain never scales it. For a mono main the caller passes 0.0 as the right sample and 1
    // as the channel count.
    void process (double& left, double& right, double sidechainLevel, int numChannels)
    {
        inputGain.processStereo (left, right);
        engine.process (left, right, sidechainLevel, numChannels);
        outputGain.processStereo (left, right);
    }

    Kestrune engine;
    SmoothedGain inputGain, outputGain;
};

/** Fills the main channels with noise and each side-chain channel with its constant. */
void fillBlock (juce::AudioBuffer<float>& buffer,
                int numMain,
                const std::vector<float>& sidechainValues,
                std::mt19937& rng)
{
    // The generator comes in by reference, so successive blocks continue one noise sequence, and
    // the callers' fixed seeds make a failure repeatable.
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

    for (int channel = 0; channel < numMain; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, noise (rng));

    // Side-chain channels start right after the main ones: with numMain 2 and values { 0.5, -0.25
    // }, channel 2 holds 0.5 and channel 3 holds -0.25. The buffer must have at least numMain plus
    // sidechainValues.size() channels.
    for (size_t c = 0; c < sidechainValues.size(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (numMain + static_cast<int> (c), i, sidechainValues[c]);
}

// Zero is excluded because it also lies below FLT_MIN but is a proper result for silence. 1e-39f
// counts as denormal, FLT_MIN itself does not. NaN gives false, since its comparison with FLT_MIN
// fails, so callers test for finite values separately.
bool isDenormal (float x)
{
    return x != 0.0f && std::abs (x) < FLT_MIN;
}
} // namespace

// Asks a processor that was never prepared, as a host may do while scanning.
TEST (Processor, IdentityAndHostAnswers)
{
    Template01AudioProcessor processor;

    EXPECT_EQ (processor.getName(), juce::String ("Kestrune"));
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.stateType, juce::String ("Kestrune_1"));
    // The state tree must carry the same type name as stateType, so changing one of them alone
    // fails here.
    EXPECT_EQ (processor.parameterManager.getValueTreeState().state.getType().toString(), juce::String ("Kestrune_1"));
}

TEST (Processor, DeclaresThreeStereoBuses)
{
    Template01AudioProcessor processor;

    // The counts are asserted, not just expected, because the lines below dereference buses by
    // index.
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (processor.getBus (true, 1)->getName(), juce::String ("Sidechain"));
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));

    for (const auto* bus : { processor.getBus (true, 0), processor.getBus (true, 1), processor.getBus (false, 0) })
    {
        // With all three buses stereo and enabled, the block buffer is max(2 + 2, 2) = 4 channels
        // wide. Later tests that build four-channel buffers by hand rely on this default.
        EXPECT_EQ (bus->getCurrentLayout(), AudioChannelSet::stereo());
        EXPECT_TRUE (bus->isEnabled());
    }
}

TEST (Processor, LayoutRule)
{
    // A disabled main bus, which a VST3 host's wrapper never passes on, is refused here; a
    // side-chain of discrete channels, which VST3 speaker arrangements cannot carry, is accepted.
    const auto stereo = AudioChannelSet::stereo();
    const auto none = AudioChannelSet::disabled();
    auto cases = layoutCasesWithEnabledMainBuses();
    cases.push_back ({ "main input disabled", none, stereo, stereo, false });
    cases.push_back ({ "main output disabled", stereo, none, stereo, false });
    cases.push_back ({ "both main buses disabled", none, none, stereo, false });
    cases.push_back ({ "side-chain discrete 3", stereo, stereo, AudioChannelSet::discreteChannels (3), true });

    // One processor serves all cases, since checkBusesLayoutSupported answers without applying the
    // layout.
    Template01AudioProcessor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (c.mainIn, c.mainOut, c.sidechain)), c.accepted)
            << c.name;
}

// The expected rows are literals and not read from parameterTable(), so renaming, reordering or
// changing the default of a table row fails here. Hosts and saved sessions depend on these IDs.
TEST (Processor, ParameterListFollowsTheTable)
{
    struct Expected
    {
        const char* id;
        const char* name;
        const char* label;
        // A meta parameter is one whose movement may change other parameters, which hosts need to
        // know when they record automation.
        bool meta;
        float normalisedDefault;
    };

    // On a logarithmic scale from 20 Hz to 20 kHz, 160 Hz lies at log10 (160 / 20) / 3 = 0.30103
    // and 2500 Hz at log10 (2500 / 20) / 3 = 0.69897. These are the frequencies at which the
    // cutoff test expects START and END to stand by default.
    const Expected expected[] = {
        { "INPUT_ID", "Input gain", "db", false, 0.5f },
        { "OUTPUT_ID", "Output gain", "db", false, 0.5f },
        { "RESONANCE_ID", "Resonance", "%", false, 0.5f },
        { "ATTACK_ID", "Attack", "%", false, 0.0f },
        { "RELEASE_ID", "Release", "%", false, 0.5f },
        { "START_ID", "Start", "hz", false, 0.30103f },
        { "END_ID", "End", "hz", true, 0.69897f },
        { "BIAS_ID", "Bias", "%", true, 0.5f },
        { "SC_ID", "Sc", "", false, 0.0f },
        { "LOCK_ID", "Lock", "", false, 0.0f },
        { "TYPE_ID", "Type", "", false, 0.0f },
        { "SLOPE_ID", "Slope", "", false, 0.0f },
        { "FLIP_ID", "FLIP", "", false, 0.0f },
    };

    Template01AudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Must hold before the loop, which indexes expected[] by the processor's own parameter count.
    ASSERT_EQ (parameters.size(), 13);

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[i];
        auto* parameter = dynamic_cast<juce::AudioProcessorValueTreeState::Parameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr) << i;

        EXPECT_EQ (parameter->getParameterID(), juce::String (e.id));
        EXPECT_EQ (parameter->getName (100), juce::String (e.name));
        EXPECT_EQ (parameter->getLabel(), juce::String (e.label));
        EXPECT_EQ (parameter->isMetaParameter(), e.meta) << e.id;
        EXPECT_TRUE (parameter->isAutomatable());
        // Even the switches and the choice parameters are presented to the host as continuous, so
        // these two answers are the same for every row.
        EXPECT_FALSE (parameter->isDiscrete());
        EXPECT_FALSE (parameter->isBoolean());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // The literals have five decimals, so the tolerance is half a unit of the last one. The
        // next line checks that the current value starts out at the default too.
        EXPECT_NEAR (parameter->getDefaultValue(), e.normalisedDefault, 0.000005f) << e.id;
        EXPECT_NEAR (parameters[i]->getValue(), e.normalisedDefault, 0.000005f) << e.id;
    }
}

// Checks both directions for each case: plain value to normalised to text, and text to normalised
// back to plain. For END, 2500 has to read "2.5k", and "2.5k" has to come back as 2500.
TEST (Processor, HostTextGoesThroughTheConversions)
{
    Template01AudioProcessor processor;
    auto& manager = processor.parameterManager;

    struct Case
    {
        const juce::String& id;
        float plain;
        const char* text;
    };

    const Case cases[] = {
        { ParameterIds::input, -12.5f, "-12.5" }, { ParameterIds::resonance, 73.0f, "73" },
        { ParameterIds::start, 160.0f, "160" },   { ParameterIds::end, 2500.0f, "2.5k" },
        { ParameterIds::sidechain, 1.0f, "on" },  { ParameterIds::lock, 0.0f, "off" },
        { ParameterIds::type, 1.0f, "hpf" },      { ParameterIds::slope, 2.0f, "36db" },
        { ParameterIds::flip, 0.0f, "off" },
    };

    for (const auto& c : cases)
    {
        auto* parameter = manager.getParameter (c.id);
        const float normalised = manager.getRange (c.id).convertTo0to1 (c.plain);
        EXPECT_EQ (parameter->getText (normalised, 100), juce::String (c.text)) << c.id;
        EXPECT_NEAR (manager.getRange (c.id).convertFrom0to1 (parameter->getValueForText (c.text)), c.plain, 0.01f)
            << c.id;
    }
}

TEST (Processor, FirstPrepareHandsOverEveryParameterInTableOrder)
{
    RecordingTemplate01AudioProcessor processor;
    ProcessorDriver driver (processor);

    // Nothing was set beforehand, yet the first prepare has to hand over the whole table, so that
    // the engine and the gains start from the parameters' values and not from their own.
    driver.prepare (44100.0, 256);
    EXPECT_EQ (processor.handedOver, tableIds());

    // Without this the IDs from the prepare would still be in the list. The silent block then adds
    // nothing, which is why the slope check below needs no second clear.
    processor.handedOver.clear();
    driver.runSilentBlock();
    EXPECT_TRUE (processor.handedOver.isEmpty());

    driver.set (ParameterIds::slope, 3.0f);
    driver.runSilentBlock();
    EXPECT_EQ (processor.handedOver, juce::StringArray ({ "SLOPE_ID" }));
}

TEST (Processor, EachParameterReachesItsSetting)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();

    driver.set (ParameterIds::input, -6.0f);
    driver.set (ParameterIds::output, 3.0f);
    driver.set (ParameterIds::resonance, 100.0f);
    driver.set (ParameterIds::attack, 50.0f);
    driver.set (ParameterIds::release, 50.0f);
    driver.set (ParameterIds::start, 300.0f);
    driver.set (ParameterIds::end, 9000.0f);
    driver.set (ParameterIds::bias, 50.0f);
    driver.set (ParameterIds::type, 1.0f);
    driver.set (ParameterIds::slope, 3.0f);
    // The sets above are still waiting at this point; this block applies them.
    driver.runSilentBlock();

    const auto& engine = processor.engine;
    // The target is read because the gain itself is smoothed and may still be on its way after one
    // short block. The expected number is 10^(-6 / 20) = 0.501187.
    EXPECT_NEAR (processor.getInputGain().getTargetGain(), 0.501187, 0.000001);
    EXPECT_NEAR (processor.getOutputGain().getTargetGain(), std::pow (10.0, 3.0 / 20.0), 1.0e-6);
    EXPECT_EQ (engine.getResonance(), 100.0);
    EXPECT_NEAR (engine.getHighpass().getQ(), 1.625, 1.0e-12);
    EXPECT_NEAR (engine.getEnvelope().getAttackMs(), 50.5, 1.0e-9);
    EXPECT_NEAR (engine.getEnvelope().getReleaseMs(), 625.9375, 1.0e-9);
    // The engine must hold exactly the value the parameter reports. That value is itself only
    // close to 300, since it passes through the normalised float range, hence the tolerance on the
    // next line.
    EXPECT_EQ (engine.getStart(), static_cast<double> (driver.value (ParameterIds::start)));
    EXPECT_NEAR (engine.getStart(), 300.0, 0.001);
    EXPECT_NEAR (engine.getEnd(), 9000.0, 0.01);
    EXPECT_NEAR (engine.getBiasGain().getGainDb(), 12.0, 1.0e-9);
    EXPECT_EQ (engine.getType(), 1);
    EXPECT_EQ (engine.getSlope(), 3);

    // An ID in other letter case, or LOCK, changes no setting.
    for (const char* id : { "input_id", "SLOPE_ID ", "LOCK_ID", "" })
    {
        processor.parameterValueChanged (id);
        EXPECT_NEAR (processor.getInputGain().getTargetGain(), 0.501187, 0.000001) << id;
        EXPECT_EQ (engine.getSlope(), 3) << id;
    }
}

TEST (Processor, SwitchesMoveTheCutoff)
{
    // Silence on the main input; the side-chain carries full scale. The cutoff settles at START
    // unless the side-chain or the flip drives it to END.
    struct Case
    {
        float sidechain, flip;
        double expectedHz;
    };

    // START and END are left at their defaults. In the first case the side-chain switch is off, so
    // its full-scale signal must have no effect; in the third the flip alone sends the cutoff to
    // END.
    for (const auto& c : { Case { 0.0f, 0.0f, 160.0 }, Case { 1.0f, 0.0f, 2500.0 }, Case { 0.0f, 1.0f, 2500.0 } })
    {
        Template01AudioProcessor processor;
        ProcessorDriver driver (processor);
        driver.prepare();
        driver.set (ParameterIds::sidechain, c.sidechain);
        driver.set (ParameterIds::flip, c.flip);

        juce::AudioBuffer<float> buffer (4, 512);
        juce::MidiBuffer midi;
        // 200 blocks of 512 samples are 102400 samples, a little over two seconds at 48 kHz, which
        // gives the cutoff time to settle to within 0.1 percent.
        for (int block = 0; block < 200; ++block)
        {
            buffer.clear();
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                // Channels 2 and 3 are the side-chain. Their opposite signs would cancel in a
                // plain sum, so the cutoff reaches END only if the level is formed from absolute
                // values.
                buffer.setSample (2, i, 1.0f);
                buffer.setSample (3, i, -1.0f);
            }
            processor.processBlock (buffer, midi);
        }

        EXPECT_NEAR (processor.engine.getCutoff(), c.expectedHz, c.expectedHz * 0.001)
            << "sc " << c.sidechain << " flip " << c.flip;
    }
}

// Compares processBlock sample by sample with ReferenceChain, across mono and stereo mains with
// and without a side-chain.
TEST (Processor, AudioRoadMatchesGainsAroundTheEngine)
{
    struct Case
    {
        const char* name;
        AudioChannelSet main, sidechain;
        std::vector<float> sidechainValues;
        // The mean of the side-chain channels' absolute values: { 0.5, -0.25 } gives (0.5 + 0.25)
        // / 2 = 0.375, and no side-chain gives 0. The input gain plays no part in it.
        double expectedLevel;
        float inputDb;
    };

    const Case cases[] = {
        { "stereo, no side-chain", AudioChannelSet::stereo(), AudioChannelSet::disabled(), {}, 0.0, 0.0f },
        { "stereo, mono side-chain", AudioChannelSet::stereo(), AudioChannelSet::mono(), { -0.25f }, 0.25, 0.0f },
        { "stereo, stereo side-chain",
          AudioChannelSet::stereo(),
          AudioChannelSet::stereo(),
          { 0.5f, -0.25f },
          0.375,
          0.0f },
        { "input gain leaves the side-chain level alone",
          AudioChannelSet::stereo(),
          AudioChannelSet::stereo(),
          { 0.5f, -0.25f },
          0.375,
          12.0f },
        { "mono main, stereo side-chain",
          AudioChannelSet::mono(),
          AudioChannelSet::stereo(),
          { 0.5f, -0.25f },
          0.375,
          -6.0f },
        { "mono main, no side-chain", AudioChannelSet::mono(), AudioChannelSet::disabled(), {}, 0.0, 0.0f },
    };

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        Template01AudioProcessor processor;
        // The layout has to be in place before the prepare below, and is asserted because a
        // refused layout would make the buffer width wrong.
        ASSERT_TRUE (processor.setBusesLayout (makeLayout (c.main, c.main, c.sidechain)));

        // The engine's block path without vector maths, which gives the per-sample path's output
        // bit for bit; the vector maths' bounds are the engine tests' (BlockPathVectorMath).
        auto exact = Kestrune::supportedBlockPathFeatures();
        exact.vectorMath = false;
        processor.engine.setBlockPathFeatures (exact);

        ProcessorDriver driver (processor);
        // All parameters are set before the prepare, whose first run hands them over. The
        // reference, built afterwards, reads the same values, and none changes while audio runs.
        driver.set (ParameterIds::sidechain, 1.0f);
        driver.set (ParameterIds::input, c.inputDb);
        driver.set (ParameterIds::output, -3.0f);
        driver.set (ParameterIds::attack, 10.0f);
        driver.prepare (sampleRate, blockSize);

        ReferenceChain reference (processor, sampleRate);

        const int numMain = c.main.size();
        const int numSidechain = static_cast<int> (c.sidechainValues.size());
        // The hand-built buffer must match what the host would pass: a mono main with a stereo
        // side-chain gives 1 + 2 = 3 channels.
        ASSERT_EQ (driver.numBufferChannels(), numMain + numSidechain);

        juce::AudioBuffer<float> buffer (numMain + numSidechain, blockSize);
        juce::MidiBuffer midi;
        std::mt19937 rng (7);

        // Both sides carry their filter and smoothing state from block to block, so an error at a
        // block boundary shows in the next block's samples.
        for (int block = 0; block < 40; ++block)
        {
            fillBlock (buffer, numMain, c.sidechainValues, rng);
            // A copy, because processBlock overwrites the main channels and the reference still
            // needs the input.
            juce::AudioBuffer<float> input (buffer);

            processor.processBlock (buffer, midi);

            for (int i = 0; i < blockSize; ++i)
            {
                double l = static_cast<double> (input.getSample (0, i));
                double r = numMain == 2 ? static_cast<double> (input.getSample (1, i)) : 0.0;
                reference.process (l, r, c.expectedLevel, numMain);

                // Compared for exact equality, after narrowing the reference's double to float.
                // The assert stops at the first mismatch, as later samples would differ merely
                // because the state already does.
                ASSERT_EQ (buffer.getSample (0, i), static_cast<float> (l)) << "block " << block << " sample " << i;
                if (numMain == 2)
                {
                    ASSERT_EQ (buffer.getSample (1, i), static_cast<float> (r)) << "block " << block << " sample " << i;
                }

                // The side-chain's channels keep their input.
                for (int s = 0; s < numSidechain; ++s)
                    ASSERT_EQ (buffer.getSample (numMain + s, i), c.sidechainValues[static_cast<size_t> (s)]);
            }
        }

        // After the fade-in the output carries signal.
        EXPECT_GT (buffer.getRMSLevel (0, 0, blockSize), 0.01f);
    }
}

// The audio callback must not wait for the queue's lock. If the lock is taken, the block runs with
// the old settings and the changes stay queued for a later block.
TEST (Processor, BlockWhileAnotherThreadHoldsTheQueueUsesThePreviousSettings)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();

    driver.set (ParameterIds::slope, 2.0f);
    driver.set (ParameterIds::resonance, 10.0f);

    juce::WaitableEvent locked, release;
    // The lock has to be held by a second thread: a JUCE critical section is re-entrant, so this
    // thread could take it again and the block would not find it busy.
    std::thread holder (
        [&]
        {
            const juce::ScopedLock lock (processor.parameterManager.getPendingLock());
            locked.signal();
            release.wait();
        });
    // Makes sure the holder owns the lock before the block runs; otherwise the block could get
    // there first and apply the changes.
    locked.wait();

    // The holder is released only after this call, so a processBlock that waited for the lock
    // would hang the test here.
    driver.runSilentBlock();
    // Slope 0 and resonance 50 are the defaults handed over by the prepare.
    EXPECT_EQ (processor.engine.getSlope(), 0);
    EXPECT_EQ (processor.engine.getResonance(), 50.0);

    release.signal();
    // Once the thread has ended the lock is free, so the next block is sure to pick up both
    // changes.
    holder.join();

    driver.runSilentBlock();
    EXPECT_EQ (processor.engine.getSlope(), 2);
    EXPECT_EQ (processor.engine.getResonance(), 10.0);
}

// Hosts may send an empty block just to deliver parameter changes, so the hand-over must not be
// skipped when there are no samples.
TEST (Processor, BlockOfZeroSamplesStillHandsOver)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();

    driver.set (ParameterIds::slope, 1.0f);
    juce::AudioBuffer<float> empty (4, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);

    EXPECT_EQ (processor.engine.getSlope(), 1);
}

TEST (Processor, BufferNarrowerThanTheLayoutIsReadOnlyAsFarAsItReaches)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();

    // The layout calls for four channels, so each of these buffers is too narrow. With 0 channels
    // the inner loop does not run and the case shows just that the call returns.
    for (const int channels : { 0, 1, 2, 3 })
    {
        juce::AudioBuffer<float> buffer (channels, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        for (int c = 0; c < channels; ++c)
            EXPECT_EQ (buffer.getMagnitude (c, 0, 64), 0.0f) << channels;
    }
}

TEST (Processor, BlockCallbackDoesNotAllocate)
{
    Template01AudioProcessor processor;
    ProcessorDriver driver (processor);
    driver.prepare();
    // Switched on and applied ahead of the counted blocks, so the coupling is active in every
    // round.
    driver.set (ParameterIds::lock, 1.0f);
    driver.runSilentBlock();

    juce::AudioBuffer<float> buffer (4, 512);
    juce::MidiBuffer midi;
    std::mt19937 rng (3);

    // The rounds use 0.2, 0.5 and 0.8, so each one gives the parameters a new value to hand over.
    // LOCK is skipped to keep it on.
    for (int round = 0; round < 3; ++round)
    {
        // Every parameter queued, with the LOCK coupling's silent set on top.
        for (const auto& row : parameterTable())
            if (row.id != ParameterIds::lock)
                processor.parameterManager.setValueNormalised (row.id, 0.2f + 0.3f * static_cast<float> (round));

        fillBlock (buffer, 2, { 0.1f, 0.2f }, rng);

        // Created after the queueing and the noise fill, so that their allocations stay out of the
        // count and just the callback is measured.
        const AudioThreadCounter counter;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (counter.counts(), AudioThreadCounts {}) << "round " << round;
    }
}

TEST (Processor, OutputStaysFiniteAndNormalAtEveryRateAndBlockSize)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int blockSize : { 1, 64, 512 })
        {
            SCOPED_TRACE (juce::String (sampleRate) + " Hz, " + juce::String (blockSize) + " samples");

            Template01AudioProcessor processor;
            ProcessorDriver driver (processor);
            // Demanding settings: full resonance, the highest slope used in these tests and +12 dB
            // of input gain, which raises noise of ±0.5 to about ±2.
            driver.set (ParameterIds::resonance, 100.0f);
            driver.set (ParameterIds::slope, 3.0f);
            driver.set (ParameterIds::input, 12.0f);
            driver.set (ParameterIds::release, 0.0f);
            driver.prepare (sampleRate, blockSize);

            juce::AudioBuffer<float> buffer (4, blockSize);
            juce::MidiBuffer midi;
            std::mt19937 rng (11);
            const int totalSamples = static_cast<int> (sampleRate); // half a second of noise, then silence

            // The last block may run past totalSamples: at 44100 Hz with 512 samples it starts at
            // 44032 and ends at 44544.
            for (int done = 0; done < totalSamples; done += blockSize)
            {
                // Decided once per block, at its start. The silent half matters most for the
                // denormal check, because there the filters' and smoothers' tails decay towards
                // zero.
                const bool signal = done < totalSamples / 2;
                if (signal)
                    fillBlock (buffer, 2, { 0.3f, -0.3f }, rng);
                else
                    buffer.clear();

                // Halfway through the noise the filter type and the flip switch over.
                if (done == (totalSamples / 4 / blockSize) * blockSize)
                {
                    // The condition rounds a quarter of the run down to a block start, so it is
                    // met exactly once for each block size. At 44100 Hz with 512 samples, 11025 /
                    // 512 gives 21 whole blocks, or sample 10752. The processBlock below then
                    // applies both switches while noise is running.
                    driver.set (ParameterIds::type, 1.0f);
                    driver.set (ParameterIds::flip, 1.0f);
                }

                processor.processBlock (buffer, midi);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                    {
                        const float x = buffer.getSample (channel, i);
                        // Comes before the denormal check, which a NaN would pass.
                        ASSERT_TRUE (std::isfinite (x)) << "at sample " << done + i;
                        ASSERT_FALSE (isDenormal (x)) << "at sample " << done + i;
                    }
            }

            // An empty block after a full run, with the processor's state no longer fresh, must
            // also return normally.
            juce::AudioBuffer<float> empty (4, 0);
            processor.processBlock (empty, midi);
        }
    }
}
