#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrune::test
{
/** Plays a mouse gesture on one component through its own handlers, with real juce::MouseEvents
    from the desktop's main mouse source, the way the peer would deliver them: positions are in
    the component's coordinates, a drag keeps the press position and time, and each press is
    counted as a click of its own unless it is a double click.

    The events go straight to the component's handlers (mouseEnter, mouseDown, ...), not through
    hit-testing; to test which component a click reaches, use juce::Component::getComponentAt. */
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& target);

    void enter (juce::Point<float> position);
    void move (juce::Point<float> position);
    void exit (juce::Point<float> position);

    void press (juce::Point<float> position, juce::ModifierKeys modifiers = {});
    void drag (juce::Point<float> position, juce::ModifierKeys modifiers = {});
    void release (juce::Point<float> position, juce::ModifierKeys modifiers = {});

    /** Press and release at one position. */
    void click (juce::Point<float> position, juce::ModifierKeys modifiers = {});

    /** Two clicks at one position, the second delivered with mouseDoubleClick as JUCE does. */
    void doubleClick (juce::Point<float> position, juce::ModifierKeys modifiers = {});

    /** Wheel movement over the component. */
    void wheel (juce::Point<float> position, float deltaY);

private:
    juce::MouseEvent
    makeEvent (juce::Point<float> position, juce::ModifierKeys modifiers, int clicks, bool dragged) const;

    juce::Component& component;
    juce::Point<float> downPosition;
    juce::Time downTime;
    int clickCount = 0;
    bool dragged = false;
};

/** Modifiers with the left button held, plus any given flags. */
juce::ModifierKeys leftButton (int extraFlags = 0);
} // namespace kestrune::test
