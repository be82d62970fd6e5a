#pragma once

#include "OrvaneDisplaySources.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The live spectrum of the filtered output: a level curve over a logarithmic frequency axis
    from 20 Hz towards 20 kHz, 0 dB at the top edge and -96 dB just below the bottom one, pulled
    from its data source and repainted every 20 ms. */
class OrvaneSpectrum
    : public juce::Component
    , public juce::Timer
{
public:
    using DataSource = OrvaneSpectrumDataSource;

    /** The source is not owned and must outlive the display. */
    explicit OrvaneSpectrum (DataSource* source);
    ~OrvaneSpectrum() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    void rebuildLevelCurve();

    DataSource* dataSource;

    // The curve of the last paint while enabled; a disabled display draws it again.
    juce::Path levelCurve;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneSpectrum)
};
