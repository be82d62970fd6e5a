#pragma once

#include "OrvaneDisplaySources.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The filter's response curve: repaints every 20 ms from its data source. */
class OrvaneCurve
    : public juce::Component
    , private juce::Timer
{
public:
    using DataSource = OrvaneCurveDataSource;

    explicit OrvaneCurve (DataSource& source);
    ~OrvaneCurve() override;

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    DataSource& dataSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneCurve)
};
