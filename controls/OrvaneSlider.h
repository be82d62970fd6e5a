#pragma once

#include "ParameterManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The two-handle range control: a thin line with one round handle per parameter. A handle is
    dragged sideways to set its parameter and double-clicked to reset it; the control keeps no
    value of its own and moves both handles to their parameters every 20 ms. */
class OrvaneSlider
    : public juce::Component
    , public juce::Timer
{
public:
    /** One handle: a square of the control's height with a circle in it. It sets its parameter
        while dragged and is moved only by its owner's poll. */
    class SliderNode : public juce::Component
    {
    public:
        SliderNode();
        ~SliderNode() override;

        void setOwner (OrvaneSlider* owner, juce::String id);

        /** Puts the handle's centre at the position of a normalised value and repaints it. */
        void setValue (double normalisedValue);

        void mouseEnter (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;

    private:
        int dragStartCentreX = 0;
        OrvaneSlider* ownerSlider = nullptr;

    public:
        juce::Colour fillColour { 0xFF808080 };
        juce::Colour outlineColour { 0xFF000000 };
        juce::Colour hoverColour { 0x00000000 };

    private:
        juce::String parameterID { "unknown" };
        bool isMouseOver = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderNode)
    };

    OrvaneSlider (ParameterManager& manager, juce::String firstID, juce::String secondID);
    ~OrvaneSlider() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Moves both handles to their parameters' values. */
    void timerCallback() override;

private:
    SliderNode firstNode;
    SliderNode secondNode;
    ParameterManager& parameterManager;
    juce::String firstParameterID;
    juce::String secondParameterID;
    juce::Colour lineColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneSlider)
};
