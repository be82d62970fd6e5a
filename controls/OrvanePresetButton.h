#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** An icon button of the preset bar: previous, next, load or save. It runs its action at the
    press of any mouse button and shows a light icon while the pointer is over it. */
class OrvanePresetButton : public juce::Component
{
public:
    /** The values of setType: which icon is drawn, and how. */
    enum PresetButtonType
    {
        previousPreset = 0,
        nextPreset = 1,
        loadPreset = 2,
        savePreset = 3
    };

    OrvanePresetButton();
    ~OrvanePresetButton() override;

    /** Stores the type and colours all eight icons; a type other than 0 to 3 colours nothing
        and draws nothing. Only black is recoloured, so a second call changes no colour. */
    void setType (int type);

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    int buttonType = previousPreset;
    bool isMouseOver = false;

    std::unique_ptr<juce::Drawable> previousIcon;
    std::unique_ptr<juce::Drawable> nextIcon;
    std::unique_ptr<juce::Drawable> loadIcon;
    std::unique_ptr<juce::Drawable> saveIcon;
    std::unique_ptr<juce::Drawable> previousHoverIcon;
    std::unique_ptr<juce::Drawable> nextHoverIcon;
    std::unique_ptr<juce::Drawable> loadHoverIcon;
    std::unique_ptr<juce::Drawable> saveHoverIcon;

public:
    /** Called at every press. */
    std::function<void()> onClick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePresetButton)
};
