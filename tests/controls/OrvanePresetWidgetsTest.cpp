#include "BinaryData.h"
#include "ControlTestSupport.h"
#include "GoldenImage.h"
#include "MouseDriver.h"
#include "OrvanePresetButton.h"
#include "OrvanePresetLabel.h"
#include "OrvaneResourceLoading.h"

#include <array>

using namespace kestrune::test;

namespace
{
const juce::Colour plainColour { 0xFF5F3E28 };
const juce::Colour hoverColour { 0xFFE2E8EA };

// The bounds of everything drawn, in units, to a quarter unit (rendered at scale 4).
juce::Rectangle<float> inkBounds (juce::Component& component)
{
    const auto picture = renderComponent (component, 4.0f);
    juce::Rectangle<int> bounds;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() > 40)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds.toFloat() / 4.0f;
}

// The most saturated-or-darkest colour drawn: the icon's own colour where it is fully covered.
juce::Colour mostOpaqueColour (const juce::Image& picture)
{
    juce::Colour best;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = picture.getPixelAt (x, y);
    return best;
}

// The editor's preset buttons: 15 by 15.
struct PresetButtonFixture : testing::Test
{
    PresetButtonFixture()
    {
        button.setBounds (0, 0, 15, 15);
        button.setVisible (true);
    }

    OrvanePresetButton button;
};

bool contains (juce::Rectangle<float> outer, juce::Rectangle<float> inner)
{
    return outer.expanded (0.25f).contains (inner);
}
} // namespace

// Previous and next draw the chevron into (3, 3, 9, 9) turned about (7.5, 7.5); load draws the
// folder into (1, 1.5, 12, 12) and save its icon into (1.5, 2, 12, 12).
TEST_F (PresetButtonFixture, DrawsEachTypesIconIntoItsBox)
{
    struct Case
    {
        int type;
        juce::Rectangle<float> box;
    };

    for (const auto c : { Case { 0, { 3.0f, 3.0f, 9.0f, 9.0f } },
                          Case { 1, { 3.0f, 3.0f, 9.0f, 9.0f } },
                          Case { 2, { 1.0f, 1.5f, 12.0f, 12.0f } },
                          Case { 3, { 1.5f, 2.0f, 12.0f, 12.0f } } })
    {
        button.setType (c.type);
        const auto ink = inkBounds (button);
        EXPECT_TRUE (contains (c.box, ink)) << c.type << ": " << ink.toString();

        // Fitted: the icon fills the box along one side at least, centred in the other.
        EXPECT_TRUE (ink.getWidth() > c.box.getWidth() - 1.0f || ink.getHeight() > c.box.getHeight() - 1.0f)
            << c.type << ": " << ink.toString();
        EXPECT_NEAR (ink.getCentreX(), c.box.getCentreX(), 0.5f) << c.type;
        EXPECT_NEAR (ink.getCentreY(), c.box.getCentreY(), 0.5f) << c.type;
    }
}

// The turned chevron's point is at the left for previous and at the right for next: on the side
// of the point the ink lies in the middle row only.
TEST_F (PresetButtonFixture, PointsTheChevronLeftForPreviousAndRightForNext)
{
    for (const int type : { 0, 1 })
    {
        button.setType (type);
        const auto picture = renderComponent (button, 4.0f);
        const auto ink = inkBounds (button);
        const float pointX = type == 0 ? ink.getX() + 0.5f : ink.getRight() - 0.5f;
        const float endsX = type == 0 ? ink.getRight() - 0.5f : ink.getX() + 0.5f;

        EXPECT_GT (pixelAt (picture, 4.0f, pointX, 7.5f).getAlpha(), 128) << type;
        EXPECT_EQ (pixelAt (picture, 4.0f, pointX, 4.0f).getAlpha(), 0) << type;
        EXPECT_EQ (pixelAt (picture, 4.0f, endsX, 7.5f).getAlpha(), 0) << type;
    }
}

TEST_F (PresetButtonFixture, DrawsThePlainIconAndTheHoverIconUnderThePointer)
{
    MouseDriver mouse (button);

    for (const int type : { 0, 1, 2, 3 })
    {
        button.setType (type);
        EXPECT_TRUE (colourNear (mostOpaqueColour (renderComponent (button, 4.0f)), plainColour, 2)) << type;
        mouse.enter ({ 7.0f, 7.0f });
        EXPECT_TRUE (colourNear (mostOpaqueColour (renderComponent (button, 4.0f)), hoverColour, 2)) << type;
        mouse.exit ({ 30.0f, 7.0f });
        EXPECT_TRUE (colourNear (mostOpaqueColour (renderComponent (button, 4.0f)), plainColour, 2)) << type;
    }
}

TEST_F (PresetButtonFixture, WithoutATypeDrawsABlackLeftChevron)
{
    const auto ink = inkBounds (button);
    EXPECT_TRUE (colourNear (mostOpaqueColour (renderComponent (button, 4.0f)), juce::Colours::black, 2));
    EXPECT_TRUE (contains ({ 3.0f, 3.0f, 9.0f, 9.0f }, ink)) << ink.toString();
    EXPECT_GT (ink.getHeight(), ink.getWidth());
}

TEST_F (PresetButtonFixture, ATypeOutsideZeroToThreeDrawsNothing)
{
    for (const int type : { -1, 4, 99 })
    {
        button.setType (type);
        EXPECT_TRUE (inkBounds (button).isEmpty()) << type;
    }
}

// The action runs at every press of any button, before the release; a double click is two
// presses. A release alone runs nothing.
TEST_F (PresetButtonFixture, RunsItsActionAtEveryPress)
{
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    MouseDriver mouse (button);

    mouse.press ({ 7.0f, 7.0f });
    EXPECT_EQ (clicks, 1);
    mouse.release ({ 7.0f, 7.0f });
    EXPECT_EQ (clicks, 1);

    mouse.click ({ 7.0f, 7.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (clicks, 2);

    mouse.doubleClick ({ 7.0f, 7.0f });
    EXPECT_EQ (clicks, 4);
}

TEST_F (PresetButtonFixture, WithoutAnActionAPressDoesNothing)
{
    MouseDriver (button).click ({ 7.0f, 7.0f });
    SUCCEED();
}

TEST (OrvanePresetButton, TheBarsButtonsMatchTheirGoldenImages)
{
    struct Placed
    {
        int type;
        juce::Point<int> position;
    };

    for (const auto placed : { Placed { 0, { 8, 415 } },
                               Placed { 1, { 24, 415 } },
                               Placed { 2, { 372, 415 } },
                               Placed { 3, { 397, 414 } } })
    {
        OrvanePresetButton button;
        button.setType (placed.type);
        button.setSize (15, 15);
        OnBackground stage (button, placed.position);
        const juce::String name = "preset-button-" + juce::String (placed.type);

        EXPECT_TRUE (matchesGolden (renderComponent (stage, 1.0f), name + "@1x"));
        EXPECT_TRUE (matchesGolden (renderComponent (stage, 3.0f), name + "@3x"));
        MouseDriver (button).enter ({ 7.0f, 7.0f });
        EXPECT_TRUE (matchesGolden (renderComponent (stage, 3.0f), name + "-hovered@3x"));
    }
}

//==============================================================================
// The editor's preset label: 312 by 27, the book font at 17.
struct PresetLabelFixture : testing::Test
{
    PresetLabelFixture()
    {
        label.font = orvane::createFont (BinaryData::book_ttf, BinaryData::book_ttfSize).withHeight (17.0f);
        label.setBounds (0, 0, 312, 27);
        label.setVisible (true);
    }

    OrvanePresetLabel label;
};

// "Default" until the first setText, centred in (0, 2, W, H - 2), in the navy of the bar.
TEST_F (PresetLabelFixture, ShowsDefaultCentredBelowItsTopEdge)
{
    const auto ink = inkBounds (label);
    const auto expected = inkOfText (label.font, "Default");

    EXPECT_NEAR (ink.getWidth(), expected.getWidth(), 0.75f);
    EXPECT_NEAR (ink.getCentreX(), 156.0f, 0.75f);
    // The line box of 17 units is centred in the 25 units below y = 2, so its top is at 6.
    EXPECT_NEAR (ink.getY(), 6.0f + label.font.getAscent() + expected.getY(), 0.75f);
    EXPECT_NEAR (ink.getBottom(), 6.0f + label.font.getAscent() + expected.getBottom(), 0.75f);
    EXPECT_TRUE (colourNear (mostOpaqueColour (renderComponent (label, 4.0f)), juce::Colour (0xFF0F0C44), 2));
}

TEST_F (PresetLabelFixture, ShowsTheTextItIsGivenAndCurtailsAWideOne)
{
    label.setText ("Slow Sweep");
    EXPECT_NEAR (inkBounds (label).getWidth(), inkOfText (label.font, "Slow Sweep").getWidth(), 0.75f);

    label.setText (juce::String::repeatedString ("Very long preset name ", 6));
    const auto ink = inkBounds (label);
    EXPECT_GE (ink.getX(), 0.0f);
    EXPECT_LE (ink.getRight(), 312.0f);
    EXPECT_GT (ink.getWidth(), 280.0f);
}

TEST_F (PresetLabelFixture, MatchesItsGoldenImages)
{
    OnBackground stage (label, { 54, 408 });
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 1.0f), "preset-label@1x"));
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 2.0f), "preset-label@2x"));
}
