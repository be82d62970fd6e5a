#pragma once

#include "OrvaneDisplaySources.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The active filter's magnitude response over the spectrum's frequency axis, with +48 dB on
    the top edge and -48 dB on the bottom one, pulled from its data source and repainted every
    20 ms. */
class OrvaneCurve
    : public juce::Component
    , public juce::Timer
{
public:
    using DataSource = OrvaneCurveDataSource;

    /** The source is not owned and must outlive the display. */
    explicit OrvaneCurve (DataSource* source);
    ~OrvaneCurve() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    DataSource* dataSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneCurve)
};
