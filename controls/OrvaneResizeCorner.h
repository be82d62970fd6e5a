#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's resize corner: the framework's resizable corner, drawn by the look-and-feel's
    corner resizer. Dragging it resizes the component it was given, within its constrainer. */
class OrvaneResizeCorner : public juce::ResizableCornerComponent
{
public:
    OrvaneResizeCorner (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* sizeLimits);
    ~OrvaneResizeCorner() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneResizeCorner)
};
