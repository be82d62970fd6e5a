#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** A small numeric box bound to one parameter: its value as centred text, dragged up or down to
    change it, and an inline editor on a double click in which a number is typed. */
class OrvaneEditBoxControl
    : public juce::Slider
    , public juce::TextEditor::Listener
{
public:
    /** Draws the slider as nothing but its value text, and gives text editors a white caret. */
    class OrvaneLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        OrvaneLookAndFeel();
        ~OrvaneLookAndFeel() override;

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

        juce::Font font;
        bool showValueText = true;
        /** Appends the slider's suffix once more to the value text, which already ends with it. */
        bool appendSuffix = true;
        /** Invisible until OrvaneEditBoxControl::setTextColour. */
        juce::Colour textColour { 0x00000000 };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneLookAndFeel)
    };

    OrvaneEditBoxControl (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    ~OrvaneEditBoxControl() override;

    /** The value text and the inline editor's text, both in the given font at height 15. */
    void setFont (juce::Font newFont);
    /** The value text and the inline editor's text and selected text. */
    void setTextColour (juce::Colour colour);

    void resized() override;

    /** Opens the inline editor with the value's integer part, on an enabled box. */
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

private:
    /** Sets the parameter to the typed number and shows the value text again. */
    void commit();

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::String parameterID;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;

public:
    OrvaneLookAndFeel customLookAndFeel;

private:
    juce::TextEditor textEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneEditBoxControl)
};
