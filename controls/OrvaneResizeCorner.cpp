/*
 * Leaves dragging and resizing to the JUCE base class and replaces its painting, passing the size
 * and the hover and press states to the current look-and-feel.
 */
#include "OrvaneResizeCorner.h"

OrvaneResizeCorner::OrvaneResizeCorner (juce::Component* componentToResize,
                                        juce::ComponentBoundsConstrainer* sizeLimits)
    : juce::ResizableCornerComponent (componentToResize, sizeLimits)
{
}

OrvaneResizeCorner::~OrvaneResizeCorner() = default;

void OrvaneResizeCorner::paint (juce::Graphics& g)
{
    getLookAndFeel().drawCornerResizer (g, getWidth(), getHeight(), isMouseOverOrDragging(), isMouseButtonDown());
}
