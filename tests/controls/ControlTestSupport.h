#pragma once

#include "Template01AudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class OrvaneComboBoxControl;

namespace kestrune::test
{
/** Sets a choice box up as the editor's SLOPE box: the small font at 15, the four slopes,
    104 by 30, showing. */
void setUpAsSlopeBox (OrvaneComboBoxControl& box, int selectedId);

/** Whether a colour is within tolerance of another in every channel. */
testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance = 3);

/** The bounds of the ink of a line of text set at the origin, baseline at y = 0. */
juce::Rectangle<float> inkOfText (const juce::Font& font, const juce::String& text);

/** A control in front of the part of the background picture it sits on in the editor, painted
    as the editor paints the picture: the golden images show each control where users see it. */
class OnBackground : public juce::Component
{
public:
    /** Puts the control at the stage's origin; the stage takes the control's size. */
    OnBackground (juce::Component& control, juce::Point<int> editorPosition);

    void paint (juce::Graphics& g) override;

private:
    juce::Point<int> position;
    juce::Image background;
};

/** Counts the change gestures and value changes of one parameter. */
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter (juce::AudioProcessorParameter& parameterToWatch);
    ~GestureCounter() override;

    int begins() const noexcept { return gestureBegins.load(); }
    int ends() const noexcept { return gestureEnds.load(); }
    int changes() const noexcept { return valueChanges.load(); }

    /** True while a gesture has begun and not ended. */
    bool inGesture() const noexcept { return begins() > ends(); }

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    juce::AudioProcessorParameter& parameter;
    std::atomic<int> gestureBegins { 0 };
    std::atomic<int> gestureEnds { 0 };
    std::atomic<int> valueChanges { 0 };
    std::atomic<int> changesOutsideGesture { 0 };

public:
    /** Value changes that arrived while no gesture was open. */
    int changesOutsideAGesture() const noexcept { return changesOutsideGesture.load(); }
};

/** The plug-in's own processor, whose parameter tree the controls bind to. */
class ProcessorFixture : public testing::Test
{
protected:
    juce::AudioProcessorValueTreeState& state() { return processor.parameterManager.getValueTreeState(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state().getParameter (id); }

    Template01AudioProcessor processor;
};
} // namespace kestrune::test
