/*
 * Shared helpers for the control tests: counting parameter notifications, typing into the test
 * window, and rendering and comparing pictures. The counter listens to the parameter tree for its
 * whole lifetime, while the picture functions keep no state and work on what they are given.
 */
#include "ControlTestBench.h"

#include "TestFonts.h"

namespace kestrune::test
{
// The tree is held by reference and used again in the destructor, so it must outlive the counter.
// The ids are kept so that the same registrations can be undone.
TreeChangeCounter::TreeChangeCounter (juce::AudioProcessorValueTreeState& state, juce::StringArray ids)
    : tree (state), watched (std::move (ids))
{
    for (const auto& id : watched)
        tree.addParameterListener (id, this);
}

TreeChangeCounter::~TreeChangeCounter()
{
    for (const auto& id : watched)
        tree.removeParameterListener (id, this);
}

int TreeChangeCounter::changes (const juce::String& id) const
{
    // A lookup with find leaves the map unchanged, which operator[] would not, and gives 0 for an
    // id that never changed.
    const auto found = counts.find (id);
    return found == counts.end() ? 0 : found->second;
}

void TreeChangeCounter::parameterChanged (const juce::String& id, float)
{
    ++counts[id];
}

ControlTest::ControlTest()
    : treeChanges (processor.parameterManager.getValueTreeState(),
                   { "INPUT_ID", "OUTPUT_ID", "RESONANCE_ID", "RELEASE_ID", "BIAS_ID", "START_ID", "END_ID" })
{
}

// Messages posted by the key presses are handled before this returns, so a test can check the
// outcome straight away.
void ControlTest::typeAndReturn (const juce::String& text)
{
    window.type (text);
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    dispatchPendingMessages();
}

void ControlTest::expectTestFont()
{
    // A missing font is recorded as a failure, but the test carries on.
    EXPECT_NE (testTypeface(), nullptr) << testFontFile << " is missing: install fonts-dejavu-extra";
}

juce::Image renderText (juce::Rectangle<int> size,
                        float scale,
                        const juce::String& text,
                        const juce::Font& font,
                        juce::Colour colour,
                        juce::Rectangle<float> area,
                        juce::Justification justification,
                        bool useEllipses)
{
    // The size is in unscaled units: 104 by 30 at scale 2 gives 208 by 60 pixels. The picture
    // starts transparent, so only the text leaves any alpha.
    juce::Image picture (juce::Image::ARGB,
                         juce::roundToInt (static_cast<float> (size.getWidth()) * scale),
                         juce::roundToInt (static_cast<float> (size.getHeight()) * scale),
                         true);
    juce::Graphics g (picture);
    // The transform lets the font and area stay in unscaled units too.
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, area, justification, useEllipses);
    return picture;
}

// The region is in pixels and the comparison is exact, so a difference of one level in one channel
// counts. Pixels outside both pictures read as transparent and compare equal.
int countDifferentPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> region)
{
    int different = 0;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++different;

    return different;
}

// The tolerance applies to each channel by itself and is inclusive. The 8-bit levels are promoted
// to int before subtraction, so a negative difference doesn't wrap.
bool sameColour (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance &&
           std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Returns 0 for an entirely transparent region, and also for one that misses the picture.
int maximumAlpha (const juce::Image& picture, float scale, juce::Rectangle<float> region)
{
    // Rounds outwards after scaling so that partly covered edge pixels are included: 10.3 to 20.3
    // at scale 1 becomes columns 10 to 20.
    const auto pixels = (region * scale).getSmallestIntegerContainer().getIntersection (picture.getBounds());
    int largest = 0;

    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
            largest = std::max (largest, static_cast<int> (picture.getPixelAt (x, y).getAlpha()));

    return largest;
}
} // namespace kestrune::test
