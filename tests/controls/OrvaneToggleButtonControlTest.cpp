/*
 * Renders a text toggle and an icon toggle into images and checks their pixels, then drives them
 * with a simulated mouse to check the parameter behind them. Two fixtures build a ready control
 * over the processor's parameter state, and each test changes only what it needs: state, font,
 * text, margin or drawable. Where a state is set directly, the notification is suppressed, so only
 * the drawing is under test. Tests that read a parameter after a click dispatch the pending
 * messages first. Golden images compare the whole look with the toggle placed where the editor has
 * it.
 */
#include "BinaryData.h"
#include "ControlTestSupport.h"
#include "GoldenImage.h"
#include "MessageLoop.h"
#include "MouseDriver.h"
#include "OrvaneResourceLoading.h"
#include "OrvaneToggleButtonControl2.h"
#include "OrvaneToggleButtonControl3.h"

using namespace kestrune::test;

namespace
{
const juce::Colour textColour { 0xFFFFF6E6 };
const juce::Colour dotOn { 0xFFF9A20C };
const juce::Colour dotOff { 0xFFD3D3D3 };

// The editor's SIDE CHAIN toggle: the book font, 103 by 30.
struct TextToggleFixture : ProcessorFixture
{
    TextToggleFixture()
    {
        toggle.setFont (orvane::createFont (BinaryData::book_ttf, BinaryData::book_ttfSize));
        toggle.setButtonText ("SIDE CHAIN");
        toggle.setBounds (0, 0, 103, 30);
        toggle.setVisible (true);
    }

    // Initialised before the constructor body runs and after the base fixture, so state() can be
    // used here. It is also destroyed before the base, while the state it was built from still
    // exists.
    OrvaneToggleButtonControl2 toggle { state(), "SC_ID" };
};

// A square drawable of one colour: it shows exactly the area it is drawn within.
std::unique_ptr<juce::Drawable> squareOf (juce::Colour colour)
{
    // The size of 10 is arbitrary because the control scales the drawable into its area. A square
    // keeps its proportions in a square area, so it fills it without gaps.
    auto square = std::make_unique<juce::DrawablePath>();
    juce::Path path;
    path.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    square->setPath (path);
    square->setFill (colour);
    return square;
}

// Returns the smallest rectangle around every pixel that is not fully transparent, faint edge
// pixels included. The result is in image pixels, so at scale 2 it is twice as large as in
// component units. It stays empty if nothing was drawn.
juce::Rectangle<int> opaqueBounds (const juce::Image& picture)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });
    return bounds;
}
} // namespace

// A dot of diameter 6 centred at (W - H/4 - 2, H/2 + 1) = (93.5, 16), orange while on.
TEST_F (TextToggleFixture, DrawsItsDotByState)
{
    // Without a text the dot is the only thing painted, so the points around it can be required to
    // be fully transparent.
    toggle.setButtonText ({});

    for (const bool on : { false, true })
    {
        toggle.setToggleState (on, juce::dontSendNotification);

        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (std::string (on ? "on" : "off") + " at scale " + std::to_string (scale));
            const auto picture = renderComponent (toggle, scale);
            const auto dot = on ? dotOn : dotOff;

            // With a radius of 3 the dot covers x 90.5 to 96.5 and y 13 to 19. The sample at (92,
            // 14.5) lies about 2.1 from the centre and so well inside, while the four outside
            // points are 1 to 1.5 units beyond the edge, clear of its smoothed rim.
            EXPECT_TRUE (colourNear (pixelAt (picture, scale, 93.0f, 15.5f), dot));
            EXPECT_TRUE (colourNear (pixelAt (picture, scale, 92.0f, 14.5f), dot));
            EXPECT_TRUE (colourNear (pixelAt (picture, scale, 94.5f, 16.5f), dot));
            for (const auto outside : { juce::Point<float> (89.0f, 15.5f),
                                        juce::Point<float> (97.5f, 15.5f),
                                        juce::Point<float> (93.0f, 11.5f),
                                        juce::Point<float> (93.0f, 20.5f) })
                EXPECT_EQ (pixelAt (picture, scale, outside.x, outside.y).getAlpha(), 0) << outside.toString();
        }
    }
}

// The text is centred in (0, 1, W, H) at height 13 whatever the font's height was.
TEST_F (TextToggleFixture, CentresItsTextAtHeightThirteen)
{
    // A height other than 13 goes in, so the check below fails if the control keeps the height it
    // was given.
    toggle.setFont (orvane::createFont (BinaryData::book_ttf, BinaryData::book_ttfSize).withHeight (20.0f));
    EXPECT_FLOAT_EQ (toggle.customLookAndFeel.font.getHeight(), 13.0f);

    const auto picture = renderComponent (toggle, 2.0f);
    juce::Rectangle<int> text;
    // The scan stops at 88 units, which is 176 pixels at scale 2. The dot starts at 90.5, so it
    // cannot widen the bounds of the text.
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < 2 * 88; ++x)
            if (picture.getPixelAt (x, y).getAlpha() > 0)
                text = text.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : text.getUnion ({ x, y, 1, 1 });

    const auto ink = inkOfText (toggle.customLookAndFeel.font, "SIDE CHAIN");
    // The bounds were measured in pixels at scale 2, so each value is halved to compare it with
    // component units.
    EXPECT_NEAR (text.getCentreX() / 2.0, 103.0 / 2.0, 1.0);
    EXPECT_NEAR (text.getWidth() / 2.0, ink.getWidth(), 1.0);
    EXPECT_NEAR (text.getHeight() / 2.0, ink.getHeight(), 1.0);
    // The line of text is centred in (0, 1, W, H): its capitals sit a little below the middle.
    EXPECT_NEAR (text.getCentreY() / 2.0, 16.0, 1.5);

    // The corner must be exactly transparent, with a tolerance of 0: the button paints no
    // background of its own.
    EXPECT_TRUE (colourNear (pixelAt (picture, 2.0f, 0.0f, 0.0f), juce::Colours::transparentBlack, 0));
    // Most edge pixels of small glyphs are blends with the transparent ground, so the search asks
    // for just one pixel in the full text colour and stops there.
    bool sawTextColour = false;
    for (int x = text.getX(); x < text.getRight() && !sawTextColour; ++x)
        for (int y = text.getY(); y < text.getBottom() && !sawTextColour; ++y)
            sawTextColour = colourNear (picture.getPixelAt (x, y), textColour, 2);
    EXPECT_TRUE (sawTextColour);
}

TEST_F (TextToggleFixture, CurtailsATextTooWideUnderTheDot)
{
    toggle.setButtonText ("SIDE CHAIN SIDE CHAIN SIDE CHAIN");
    const auto picture = renderComponent (toggle, 1.0f);

    // The curtailed text spans the button from edge to edge, and the dot is drawn over it.
    const auto bounds = opaqueBounds (picture);
    EXPECT_LE (bounds.getX(), 6);
    EXPECT_GE (bounds.getRight(), 97);
    // The toggle has not been switched on in this test, hence the off colour at the dot's centre.
    EXPECT_TRUE (colourNear (pixelAt (picture, 1.0f, 93.5f, 16.0f), dotOff));
}

TEST_F (TextToggleFixture, HoverAndPressChangeNothingButTheClickFlipsTheParameter)
{
    // Created before the first click so that it counts that click's gesture too.
    GestureCounter counter (parameter ("SC_ID"));
    MouseDriver mouse (toggle);
    const auto idle = renderComponent (toggle, 1.0f);

    mouse.enter ({ 50.0f, 15.0f });
    mouse.press ({ 50.0f, 15.0f });
    const auto pressed = renderComponent (toggle, 1.0f);
    // Compares all 103 by 30 pixels. ASSERT ends the test at the first difference instead of
    // reporting thousands.
    for (int x = 0; x < 103; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ (pressed.getPixelAt (x, y), idle.getPixelAt (x, y)) << x << ", " << y;

    // The flip belongs to the release: the pressed picture above still equalled the idle one, dot
    // included.
    mouse.release ({ 50.0f, 15.0f });
    dispatchPendingMessages();
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_FLOAT_EQ (parameter ("SC_ID").getValue(), 1.0f);
    // One click must reach the host as a single begin and end pair with the value change between
    // them.
    EXPECT_EQ (counter.begins(), 1);
    EXPECT_EQ (counter.ends(), 1);
    EXPECT_EQ (counter.changesOutsideAGesture(), 0);
    EXPECT_TRUE (colourNear (pixelAt (renderComponent (toggle, 1.0f), 1.0f, 93.0f, 15.5f), dotOn));

    // The counter keeps its totals, so after this second click both counts are 2 while the
    // parameter is back at 0.
    mouse.click ({ 50.0f, 15.0f });
    dispatchPendingMessages();
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_FLOAT_EQ (parameter ("SC_ID").getValue(), 0.0f);
    EXPECT_EQ (counter.begins(), 2);
    EXPECT_EQ (counter.ends(), 2);
}

// The toggle is on while the parameter is 0.5 or more.
TEST_F (TextToggleFixture, FollowsTheParameter)
{
    // The order matters: each value must switch the toggle, on, off and on again. As 0.5 follows
    // 0, its result cannot be left over from the value 1.
    for (const auto& [value, on] : { std::pair { 1.0f, true }, std::pair { 0.0f, false }, std::pair { 0.5f, true } })
    {
        parameter ("SC_ID").setValueNotifyingHost (value);
        dispatchPendingMessages();
        EXPECT_EQ (toggle.getToggleState(), on) << value;
    }
}

TEST_F (ProcessorFixture, ATextToggleWithAnUnknownIdStillFlips)
{
    // No parameter stands behind this toggle, so its state has to live in the button itself, and
    // the drawing must follow that state.
    OrvaneToggleButtonControl2 toggle (state(), "NO_SUCH_ID");
    toggle.setBounds (0, 0, 103, 30);
    toggle.setVisible (true);

    MouseDriver (toggle).click ({ 50.0f, 15.0f });
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (colourNear (pixelAt (renderComponent (toggle, 1.0f), 1.0f, 93.0f, 15.5f), dotOn));
}

TEST_F (TextToggleFixture, MatchesItsGoldenImages)
{
    // The position equals that of sidechainToggle in the editor's layout table.
    OnBackground stage (toggle, { 0, 227 });
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 1.0f), "text-toggle-off@1x"));
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 2.0f), "text-toggle-off@2x"));

    // The stage shows the live toggle, so changing its state is enough for the next rendering.
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 2.0f), "text-toggle-on@2x"));
}

//==============================================================================
struct IconToggleFixture : ProcessorFixture
{
    IconToggleFixture()
    {
        // The look and feel gets plain pointers, while the fixture keeps ownership of both
        // drawables.
        toggle.customLookAndFeel.onDrawable = onIcon.get();
        toggle.customLookAndFeel.offDrawable = offIcon.get();
        toggle.setBounds (0, 0, 16, 16);
        toggle.setVisible (true);
    }

    // Both icons are declared before the toggle, so they are destroyed after it and its pointers
    // stay valid for its whole life.
    std::unique_ptr<juce::Drawable> onIcon = squareOf (juce::Colours::red);
    std::unique_ptr<juce::Drawable> offIcon = squareOf (juce::Colours::blue);
    OrvaneToggleButtonControl3 toggle { state(), "LOCK_ID" };
};

// A 16 by 16 toggle with margin 4 draws a square drawable exactly into (4, 4, 8, 8).
TEST_F (IconToggleFixture, FitsTheDrawableOfItsStateIntoItsAreaLessTheMargin)
{
    toggle.customLookAndFeel.margin = 4.0;

    for (const bool on : { false, true })
    {
        toggle.setToggleState (on, juce::dontSendNotification);
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto picture = renderComponent (toggle, scale);
            // The side is 16 - 2 * 4 = 8, and at scale 2 the rectangle becomes (8, 8, 16, 16). Its
            // edges fall on whole pixels at both scales, so the bounds can be compared exactly.
            EXPECT_EQ (opaqueBounds (picture), juce::Rectangle<int> (4, 4, 8, 8) * scale) << on << " " << scale;
            EXPECT_TRUE (
                colourNear (pixelAt (picture, scale, 8.0f, 8.0f), on ? juce::Colours::red : juce::Colours::blue));
        }
    }
}

TEST_F (IconToggleFixture, AMarginOfHalfTheWidthDrawsNothing)
{
    // A margin of 8 leaves 16 - 2 * 8 = 0 units. The margin of 11 below would leave -6, which must
    // also draw nothing rather than a flipped or shifted icon.
    toggle.customLookAndFeel.margin = 8.0;
    EXPECT_TRUE (opaqueBounds (renderComponent (toggle, 2.0f)).isEmpty());
    toggle.customLookAndFeel.margin = 11.0;
    EXPECT_TRUE (opaqueBounds (renderComponent (toggle, 2.0f)).isEmpty());
}

TEST_F (IconToggleFixture, DrawsNothingWhileItsDrawableIsUnset)
{
    // The toggle is off, so this is the drawable it would use. The other one stays set and must
    // not be drawn in its place.
    toggle.customLookAndFeel.offDrawable = nullptr;
    EXPECT_TRUE (opaqueBounds (renderComponent (toggle, 1.0f)).isEmpty());
}

TEST_F (IconToggleFixture, TheClickFlipsTheParameterAsOneGesture)
{
    GestureCounter counter (parameter ("LOCK_ID"));
    MouseDriver mouse (toggle);
    toggle.customLookAndFeel.margin = 4.0;

    mouse.enter ({ 8.0f, 8.0f });
    mouse.press ({ 8.0f, 8.0f });
    // Still the off drawable: pressing alone does not change the state.
    EXPECT_TRUE (colourNear (pixelAt (renderComponent (toggle, 1.0f), 1.0f, 8.0f, 8.0f), juce::Colours::blue));

    mouse.release ({ 8.0f, 8.0f });
    dispatchPendingMessages();
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_FLOAT_EQ (parameter ("LOCK_ID").getValue(), 1.0f);
    EXPECT_EQ (counter.begins(), 1);
    EXPECT_EQ (counter.ends(), 1);
    EXPECT_TRUE (colourNear (pixelAt (renderComponent (toggle, 1.0f), 1.0f, 8.0f, 8.0f), juce::Colours::red));
}

// The LOCK toggle as the editor sets it up: the padlocks in their colours, margin 4.
TEST_F (ProcessorFixture, TheLockToggleMatchesItsGoldenImages)
{
    auto closed = orvane::createIcon (BinaryData::lockClosed_svg);
    auto open = orvane::createIcon (BinaryData::lockOpen_svg);
    // Both pointers are dereferenced below, so a failed load has to end the test here.
    ASSERT_NE (closed, nullptr);
    ASSERT_NE (open, nullptr);
    closed->replaceColour (juce::Colours::black, juce::Colour (0xFFDCEDFF));
    open->replaceColour (juce::Colours::black, juce::Colour (0xFF9FABC9));

    // Declared after the two icons so that it is destroyed before them, as it only borrows them.
    OrvaneToggleButtonControl3 toggle (state(), "LOCK_ID");
    toggle.customLookAndFeel.onDrawable = closed.get();
    toggle.customLookAndFeel.offDrawable = open.get();
    toggle.customLookAndFeel.margin = 4.0;
    // Only the size is set here. The position is passed to the stage and equals that of lockToggle
    // in the editor's layout table.
    toggle.setSize (16, 16);
    OnBackground stage (toggle, { 68, 47 });

    EXPECT_TRUE (matchesGolden (renderComponent (stage, 2.0f), "lock-toggle-off@2x"));
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 3.0f), "lock-toggle-off@3x"));
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 1.0f), "lock-toggle-on@1x"));
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 3.0f), "lock-toggle-on@3x"));
}
