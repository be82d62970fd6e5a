#pragma once

#include "OrvaneDisplaySources.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The live spectrum display: repaints every 20 ms from its data source. */
class OrvaneSpectrum
    : public juce::Component
    , private juce::Timer
{
public:
    using DataSource = OrvaneSpectrumDataSource;

    explicit OrvaneSpectrum (DataSource& source);
    ~OrvaneSpectrum() override;

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    DataSource& dataSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneSpectrum)
};
