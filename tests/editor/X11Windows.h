#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace kestrune::test
{
/** What the X server shows of a window, its child windows included, as an opaque picture. Null
    when the window is not mapped or not wholly on the screen. */
juce::Image captureXWindow (unsigned long window);

/** Captures the window every 100 ms, running `idle` in between, until `isReady` accepts the
    picture or the timeout has passed; returns the last capture. */
juce::Image waitForPicture (unsigned long window,
                            const std::function<void()>& idle,
                            const std::function<bool (const juce::Image&)>& isReady,
                            int timeoutMilliseconds = 10000);

/** The same, until moreover two captures in a row are alike outside `movingArea`. */
juce::Image waitForSteadyPicture (unsigned long window,
                                  juce::Rectangle<int> movingArea,
                                  const std::function<void()>& idle,
                                  const std::function<bool (const juce::Image&)>& isReady,
                                  int timeoutMilliseconds = 10000);

/** Moves the pointer to the screen's bottom right corner, away from every window the tests open,
    so that no control shows itself hovered. */
void parkPointer();

/** A plain top-level X window at the screen's top left, mapped: what a VST 2.4 host hands the
    plug-in as the parent of its editor. */
class XParentWindow
{
public:
    XParentWindow (int width, int height);
    ~XParentWindow();

    XParentWindow (const XParentWindow&) = delete;
    XParentWindow& operator= (const XParentWindow&) = delete;

    unsigned long id() const noexcept { return window; }

    /** The size of the plug-in window inside, or nothing yet when it has none. */
    juce::Rectangle<int> childBounds() const;

private:
    void* display = nullptr;
    unsigned long window = 0;
};
} // namespace kestrune::test
