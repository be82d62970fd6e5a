#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** A bus layout of the plug-in: main input, side-chain input, main output. */
inline juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& mainIn,
                                                     const juce::AudioChannelSet& mainOut,
                                                     const juce::AudioChannelSet& sidechain)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (mainIn);
    layout.inputBuses.add (sidechain);
    layout.outputBuses.add (mainOut);
    return layout;
}

/** A layout and whether the plug-in accepts it: a mono or stereo main bus whose output equals
    its input, with any side-chain. */
struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet mainIn, mainOut, sidechain;
    bool accepted;
};

/** The layouts a host may offer with both main buses enabled. */
inline std::vector<LayoutCase> layoutCasesWithEnabledMainBuses()
{
    using juce::AudioChannelSet;
    const auto mono = AudioChannelSet::mono();
    const auto stereo = AudioChannelSet::stereo();
    const auto none = AudioChannelSet::disabled();
    const auto surround = AudioChannelSet::create5point1();
    const auto lcr = AudioChannelSet::createLCR();

    return {
        { "mono in, mono out", mono, mono, stereo, true },
        { "stereo in, stereo out", stereo, stereo, stereo, true },
        { "mono in, stereo out", mono, stereo, stereo, false },
        { "stereo in, mono out", stereo, mono, stereo, false },
        { "5.1 main", surround, surround, stereo, false },
        { "three channels", lcr, lcr, stereo, false },
        { "side-chain mono", stereo, stereo, mono, true },
        { "side-chain mono, mono main", mono, mono, mono, true },
        { "side-chain disabled", stereo, stereo, none, true },
        { "mono main, side-chain disabled", mono, mono, none, true },
        { "side-chain 5.1", stereo, stereo, surround, true },
    };
}
