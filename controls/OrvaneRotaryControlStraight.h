#pragma once

#include "OrvanePopupTextEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The horizontal value bar: a title, a small trapezoid bar with the value's fill and marker, and
    the value with its unit. Dragging right or up raises the value (finer with shift held); a
    double click in the value strip opens an inline editor, elsewhere it resets the value. */
class OrvaneRotaryControlStraight
    : public juce::Slider
    , public juce::TextEditor::Listener
{
public:
    /** Holds the bar's display settings and draws the whole control from the rotary slider hook. */
    class OrvaneLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        OrvaneLookAndFeel();
        ~OrvaneLookAndFeel() override;

        /** The slider's value with `decimals` digits after the point (a whole number for 0 or
            less), followed by a space and the slider's suffix when asked for. */
        juce::String getValueText (juce::Slider& slider, bool withSuffix) const;

        void drawRotarySlider (juce::Graphics& g,
                               int x,
                               int y,
                               int width,
                               int height,
                               float sliderPosition,
                               float rotaryStartAngle,
                               float rotaryEndAngle,
                               juce::Slider& slider) override;

        juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

        juce::Font valueFont;
        juce::Font titleFont;
        int decimals = 1;
        juce::String title { "Control" };
        /** Fill from the bar's centre and draw a centre marker. */
        bool bipolar = false;
        bool showValueText = true;
        juce::Colour textColour { juce::Colour::fromString ("FFFFFFFF") };
        juce::Colour valueFillColour { juce::Colour::fromString ("FF8B8B8B") };
        juce::Colour trackColour { juce::Colour::fromString ("FFE0C25E") };
        /** The plain value at which the whole drawing is dimmed; the owning bar sets both. */
        double neutralValue = 0.0;
        bool dimAtNeutral = false;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneLookAndFeel)
    };

    /** Binds the bar to the parameter of the ID, which must be one of the tree's. */
    OrvaneRotaryControlStraight (juce::AudioProcessorValueTreeState& state, const juce::String& id, double neutral);
    ~OrvaneRotaryControlStraight() override;

    void setLabel (juce::String text);
    /** The value text and the inline editor's text, both in the given font at height 17. */
    void setValueFont (juce::Font font);
    /** The title, in the given font at height 17. */
    void setTitleFont (juce::Font font);

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

private:
    /** Sets the parameter to the typed value and shows the value text again. */
    void commit();

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::String parameterID;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
    bool shiftDown = false;
    float fineDragDistance = 897.8f;
    float normalDragDistance = 89.78f;

public:
    OrvaneLookAndFeel customLookAndFeel;

private:
    OrvanePopupTextEditor textEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneRotaryControlStraight)
};
