#pragma once

#include "OrvaneComboBoxControl.h"
#include "OrvaneCurve.h"
#include "OrvaneEditBoxControl.h"
#include "OrvanePresetButton.h"
#include "OrvanePresetLabel.h"
#include "OrvaneRotaryControlStraight.h"
#include "OrvaneSlider.h"
#include "OrvaneAnalyserDisplay.h"
#include "OrvaneToggleButtonControl2.h"
#include "OrvaneToggleButtonControl3.h"
#include "PresetFileChooser.h"
#include "PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

class Template01AudioProcessor;

/** The whole face of the editor at its design size of 420 by 435 units: the background, the
    preset bar, the spectrum and response displays under the start/end range control, the START
    and END boxes with the LOCK toggle, the side-chain and flip toggles, the TYPE and SLOPE
    choice boxes and the six value bars. Its layout is fixed; the editor scales it as a whole.
    Children are added in stacking order: a child added later lies above the earlier ones. */
class KestruneEditorComponent : public juce::Component
{
public:
    /** Where the preset bar finds its presets and how it makes its two dialogs. */
    struct PresetSource
    {
        std::string folder;
        PresetFileChooser::Factory makeChooser;
    };

    /** The presets of the common application data folder, with the platform's own dialogs. */
    static PresetSource nativePresetSource();

    explicit KestruneEditorComponent (Template01AudioProcessor& processorToEdit);

    /** The same face over another preset folder and other dialogs. */
    KestruneEditorComponent (Template01AudioProcessor& processorToEdit, PresetSource presets);

    ~KestruneEditorComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int designWidth = 420;
    static constexpr int designHeight = 435;

private:
    void previousPresetClicked();
    void nextPresetClicked();
    void loadPresetClicked();
    void savePresetClicked();

    /** The label shows the name of the preset that was last loaded or saved. */
    void showCurrentPresetName();

    void configureEditBox (OrvaneEditBoxControl& box, const juce::Font& font, juce::Colour colour);
    void configureCaption (juce::Label& caption, const juce::String& text, const juce::Font& font, juce::Colour colour);
    void configureChoiceBox (OrvaneComboBoxControl& box, const juce::StringArray& items, const juce::String& id);

    /** The background picture centred in the bounds, from a copy resampled once for the scale
        of the pixels it lands on: each frame then copies pixels instead of resampling the whole
        picture. */
    void drawBackground (juce::Graphics& g);

    Template01AudioProcessor& processor;
    juce::Image background;
    juce::Image backgroundAtPixelSize;
    float backgroundPixelScale = 0.0f;
    PresetManager presetManager;
    OrvanePresetButton previousButton;
    OrvanePresetButton nextButton;
    OrvanePresetButton loadButton;
    OrvanePresetButton saveButton;
    OrvanePresetLabel presetLabel;
    OrvaneSpectrum spectrum;
    OrvaneSlider rangeControl;
    OrvaneCurve curve;
    OrvaneRotaryControlStraight inputBar;
    OrvaneRotaryControlStraight resonanceBar;
    OrvaneRotaryControlStraight outputBar;
    OrvaneRotaryControlStraight attackBar;
    OrvaneRotaryControlStraight biasBar;
    OrvaneRotaryControlStraight releaseBar;
    OrvaneEditBoxControl startBox;
    OrvaneEditBoxControl endBox;
    juce::Label startCaption;
    juce::Label endCaption;
    // Declared before the LOCK toggle, whose look-and-feel draws them: the toggle goes first.
    std::unique_ptr<juce::Drawable> lockOpenIcon;
    std::unique_ptr<juce::Drawable> lockClosedIcon;
    OrvaneToggleButtonControl3 lockToggle;
    OrvaneToggleButtonControl2 sidechainToggle;
    OrvaneComboBoxControl typeBox;
    OrvaneComboBoxControl slopeBox;
    OrvaneToggleButtonControl2 flipToggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestruneEditorComponent)
};
