#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <string>

/** One Kestrune instance loaded from a built plug-in library and driven as a host drives it:
    through JUCE's VST3 hosting (the built Kestrune.vst3) or through our own VST 2.4 host
    (tests/vst2/Vst2Host, the built VST 2.4 library). Tests and the sound report run the same
    cases through both formats with it. */
class HostedEffect
{
public:
    enum class Format
    {
        vst3,
        vst2
    };

    /** Loads one instance; nullptr with a reason in errorMessage when the library does not load. */
    static std::unique_ptr<HostedEffect> load (Format format, std::string& errorMessage);

    virtual ~HostedEffect() = default;

    virtual Format getFormat() const noexcept = 0;
    const char* getFormatName() const noexcept { return getFormat() == Format::vst3 ? "VST3" : "VST 2.4"; }

    /** Resumes the effect at a sample rate and a largest block size: the plug-in prepares. */
    virtual void prepare (double sampleRate, int maximumBlockSize) = 0;

    /** Sets a parameter's normalised value as host automation does, between blocks. */
    virtual void setNormalised (const juce::String& id, float normalised) = 0;
    /** The parameter's normalised value as the host reads it. */
    virtual float getNormalised (const juce::String& id) = 0;

    /** Sets a parameter to a plain value (Hz, dB, %, an index) through its range. */
    void setPlain (const juce::String& id, float plain);
    /** The parameter's plain value, from the normalised value the host reads. */
    float getPlain (const juce::String& id);

    /** The host's bypass: the VST3 wrapper's "Bypass" parameter, or effSetBypass. */
    virtual void setBypassed (bool shouldBeBypassed) = 0;

    /** Runs one block in place: channels 0 and 1 are the main input and output, 2 and 3 the
        side-chain. */
    virtual void process (juce::AudioBuffer<float>& buffer) = 0;

    /** The state as the host saves it in a project (for VST3 JUCE's host-side state around the
        component state), and back. */
    virtual juce::MemoryBlock getState() = 0;
    virtual void setState (const juce::MemoryBlock& state) = 0;

    /** The plug-in's own state chunk, without what a format wrapper or host adds around it, and
        a restore of such a chunk as a host's project load delivers it. */
    virtual juce::MemoryBlock getPluginChunk() = 0;
    virtual void setPluginChunk (const juce::MemoryBlock& chunk) = 0;
};

/** The normalised value of a plain one, through the parameter's own range. */
float normalisedOf (const juce::String& id, float plain);

/** The plain value of a normalised one, through the parameter's own range. */
float plainOf (const juce::String& id, float normalised);

/** The position of a parameter in the host's list, which is the parameter table's order. */
int hostIndexOf (const juce::String& id);
