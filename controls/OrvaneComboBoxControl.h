#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The kit's choice box: a combo box bound to one parameter, showing the chosen item centred
    with a chevron at its right and a band while the pointer is over it, over no background of
    its own. Its popup is a navy list of centred items with a violet band under the highlighted
    one. */
class OrvaneComboBoxControl : public juce::ComboBox
{
public:
    /** Draws the box and its popup. */
    class OrvaneLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        OrvaneLookAndFeel();

        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics& g,
                                const juce::Rectangle<int>& area,
                                bool isSeparator,
                                bool isActive,
                                bool isHighlighted,
                                bool isTicked,
                                bool hasSubMenu,
                                const juce::String& text,
                                const juce::String& shortcutKeyText,
                                const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;

        void drawComboBox (juce::Graphics& g,
                           int width,
                           int height,
                           bool isButtonDown,
                           int buttonX,
                           int buttonY,
                           int buttonW,
                           int buttonH,
                           juce::ComboBox& box) override;
        juce::Font getComboBoxFont (juce::ComboBox& box) override;
        void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

        /** The one font of the box's text and the popup's items. */
        juce::Font font;
        /** The chevron, recoloured from black. */
        std::unique_ptr<juce::Drawable> dropDownIcon;
        /** Whether the pointer is over the box. */
        bool hovered = false;
    };

    /** Binds the box to the parameter with the ID, if the state has one. */
    OrvaneComboBoxControl (juce::AudioProcessorValueTreeState& state, const juce::String& parameterIdToUse);
    ~OrvaneComboBoxControl() override;

    /** The font of the box and the popup, at the given height; taken by the text label at the
        next layout and by the popup when it next opens. */
    void setFont (juce::Font newFont, int height);

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::String parameterID;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

public:
    OrvaneLookAndFeel customLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneComboBoxControl)
};
