#pragma once

#include "BypassFade.h"
#include "Kestrune.h"
#include "ParameterManager.h"
#include "SmoothedGain.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in instance: three buses, the thirteen host parameters, and the block callback
    that runs the audio through the input gain, the engine and the output gain. */
class Template01AudioProcessor
    : public juce::AudioProcessor
    , public ParameterManager::CallbackListener
{
public:
    Template01AudioProcessor();
    ~Template01AudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass: the engine keeps running, and the output fades to the dry input over
        10 ms; after the fade the input passes untouched. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The plain value of a parameter, read atomically; 0 for an ID that names no parameter. */
    float getParameterValue (juce::String id) const;

    /** Writes one handed-over parameter into the engine or a gain stage; couples START and END
        while LOCK is on. */
    void parameterValueChanged (juce::String id) override;

    const SmoothedGain& getInputGain() const noexcept { return inputGain; }
    const SmoothedGain& getOutputGain() const noexcept { return outputGain; }
    double getLastStartNormalised() const noexcept { return lastStartNormalised; }
    double getLastEndNormalised() const noexcept { return lastEndNormalised; }

    ParameterManager parameterManager;
    const juce::String stateType;
    Kestrune engine;

private:
    /** Samples per run of the block callback's loop, held on the stack. */
    static constexpr int runLength = 64;

    /** The block callback, processed or with the host's bypass. */
    void process (juce::AudioBuffer<float>& buffer, bool bypassed);

    /** Main input "Input", main output "Output" and side-chain input "Sidechain", all stereo and enabled. */
    static BusesProperties makeBuses();

    /** With LOCK on, moves the partner of a moved START or END by the same normalised change. */
    void couple (const juce::String& movedId, double lastMovedNormalised, const juce::String& partnerId);
    void takeEstablishedLockReferences();
    void updateLockReferences();

    SmoothedGain inputGain;
    SmoothedGain outputGain;
    BypassFade bypassFade;
    double lastEndNormalised = 0.0;
    double lastStartNormalised = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Template01AudioProcessor)
};
