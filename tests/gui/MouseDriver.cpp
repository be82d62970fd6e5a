/*
 * Plays mouse gestures on one component by calling its mouse callbacks directly with events built
 * here, without JUCE's hit testing or event dispatch. A press stores the position, the time and
 * the click count, and the drags and the release that follow report them, so a gesture has to
 * begin with a press. Positions are in the component's own coordinates.
 */
#include "MouseDriver.h"

namespace kestrune::test
{
juce::ModifierKeys leftButton (int extraFlags)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraFlags);
}

// Only a reference is kept, so the component must outlive the driver.
MouseDriver::MouseDriver (juce::Component& target) : component (target) {}

juce::MouseEvent
MouseDriver::makeEvent (juce::Point<float> position, juce::ModifierKeys modifiers, int clicks, bool wasDragged) const
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             modifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             juce::Time::getCurrentTime(),
                             downPosition,
                             downTime,
                             clicks,
                             wasDragged);
}

void MouseDriver::enter (juce::Point<float> position)
{
    component.mouseEnter (makeEvent (position, {}, 0, false));
}

void MouseDriver::move (juce::Point<float> position)
{
    component.mouseMove (makeEvent (position, {}, 0, false));
}

void MouseDriver::exit (juce::Point<float> position)
{
    component.mouseExit (makeEvent (position, {}, 0, false));
}

void MouseDriver::press (juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // Only a completely empty set of modifiers is replaced. Shift alone would arrive with no
    // button held; pass leftButton with the shift flag for a shift-click.
    if (modifiers.getRawFlags() == 0)
        modifiers = leftButton();

    // The state is set before the event is built, because makeEvent reads downPosition and
    // downTime from it.
    downPosition = position;
    downTime = juce::Time::getCurrentTime();
    dragged = false;
    clickCount = 1;
    component.mouseDown (makeEvent (position, modifiers, clickCount, false));
}

void MouseDriver::drag (juce::Point<float> position, juce::ModifierKeys modifiers)
{
    if (modifiers.getRawFlags() == 0)
        modifiers = leftButton();

    // Once the mouse has moved away, the gesture stays a drag even if it returns to the starting
    // point. A drag event at the press position alone does not make it one.
    dragged = dragged || position != downPosition;
    component.mouseDrag (makeEvent (position, modifiers, clickCount, dragged));
}

void MouseDriver::release (juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // JUCE reports the released button's flag gone; other modifier keys stay.
    component.mouseUp (makeEvent (position, modifiers.withoutMouseButtons(), clickCount, dragged));
}

void MouseDriver::click (juce::Point<float> position, juce::ModifierKeys modifiers)
{
    press (position, modifiers);
    release (position, modifiers);
}

void MouseDriver::doubleClick (juce::Point<float> position, juce::ModifierKeys modifiers)
{
    click (position, modifiers);

    if (modifiers.getRawFlags() == 0)
        modifiers = leftButton();

    // The second click is sent by hand, since press would set the count back to 1. The component
    // sees down and up with count 1, then down, up and the double click with count 2. The position
    // and time of the first press are kept for both clicks.
    clickCount = 2;
    component.mouseDown (makeEvent (position, modifiers, clickCount, false));
    component.mouseUp (makeEvent (position, modifiers.withoutMouseButtons(), clickCount, false));
    component.mouseDoubleClick (makeEvent (position, modifiers.withoutMouseButtons(), clickCount, false));
}

void MouseDriver::wheel (juce::Point<float> position, float deltaY)
{
    // Describes a plain vertical wheel step; a trackpad's would be marked smooth, and inertial
    // after the fingers lift.
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    component.mouseWheelMove (makeEvent (position, {}, 0, false), details);
}
} // namespace kestrune::test
