#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrune::test
{
/** A component rendered as the screen would show it: createComponentSnapshot of its whole
    bounds at the given scale, opaque or not as the component draws it. */
juce::Image renderComponent (juce::Component& component, float scale);

/** How far a picture may stray from its golden image: at most maxDifferentPixels pixels may
    differ from it by more than channelTolerance in any channel. */
struct GoldenTolerance
{
    int channelTolerance = 24;
    int maxDifferentPixels = 0;
};

/** Compares a picture with tests/golden/<name>.png.

    With KESTRUNE_UPDATE_GOLDENS=1 in the environment the golden image is (re)written instead
    and the comparison passes; look at every rewritten picture before committing it. On a
    mismatch the picture and an amplified difference are written next to the test binary
    (golden-failures/<name>.png and <name>-diff.png). */
testing::AssertionResult
matchesGolden (const juce::Image& picture, const juce::String& name, GoldenTolerance tolerance = {});

/** The colour of one pixel of a rendered picture at a point given in component units. */
juce::Colour pixelAt (const juce::Image& picture, float scale, float x, float y);
} // namespace kestrune::test
