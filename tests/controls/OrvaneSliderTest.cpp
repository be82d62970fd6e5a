/*
 * Checks a two-handle range slider on a fixed 394 by 22 layout, covering handle placement,
 * dragging, double-click resets, stacking and drawing. Parameters and handles are linked by two
 * separate paths: a drag or double click writes the parameter at once, while a handle moves only
 * when the slider's timer poll reads the parameter back. Tests therefore either run the message
 * loop until the handles arrive, call the timer callback directly, or set a handle's value
 * themselves before measuring. Tests that count host events first clear those their own setup
 * caused.
 */
#include "OrvaneSlider.h"
#include "ControlTestBench.h"
#include "GoldenImage.h"
#include "processor/ProcessorFixture.h"

#include <cmath>

using namespace kestrune::test;

namespace
{
/** The range control at its place in the editor's layout: 394 by 22. */
class RangeControlTest : public ControlTest
{
protected:
    // The slider starts with an empty size, so this first setBounds triggers resized(), which is
    // what puts the handles at their starting places before a test begins.
    RangeControlTest()
    {
        window.addAndMakeVisible (slider);
        slider.setBounds (5, 136, 394, 22);
    }

    // Child index doubles as handle identity, 0 for start and 1 for end, so it depends on the
    // order in which the slider adds its children. The reference cast throws std::bad_cast if the
    // child at that index is some other component.
    OrvaneSlider::SliderNode& node (int index)
    {
        return dynamic_cast<OrvaneSlider::SliderNode&> (*slider.getChildComponent (index));
    }
    OrvaneSlider::SliderNode& startHandle() { return node (0); }
    OrvaneSlider::SliderNode& endHandle() { return node (1); }

    // In the handle's own pixels, a width of 22 gives x + 11, so a handle at x 186 has its centre
    // at 197.
    static int centreOf (const juce::Component& handle) { return handle.getX() + handle.getWidth() / 2; }

    /** Where the editor's 394 by 22 control puts a handle's centre for a normalised value. */
    static int centreFor (float value) { return static_cast<int> (382.0 * static_cast<double> (value) + 6.5); }

    /** Runs the message loop until the poll has put the first handle on its parameter. */
    bool startHandleReaches (int centre)
    {
        // The condition is evaluated afresh while messages run, and the result is false if the
        // handle never gets there, so callers must check it.
        return dispatchMessagesUntil ([&] { return centreOf (startHandle()) == centre; });
    }

    /** Runs the message loop until the poll has put both handles on their parameters. */
    bool handlesReach (int startCentre, int endCentre)
    {
        // Both positions are tested in one condition, so it holds only when the two handles are in
        // place at the same moment.
        return dispatchMessagesUntil (
            [&] { return centreOf (startHandle()) == startCentre && centreOf (endHandle()) == endCentre; });
    }

    // Built from the base fixture's parameters, which exist before this member and outlive it,
    // since derived members are destroyed before the base.
    OrvaneSlider slider { parameters(), "START_ID", "END_ID" };
};

struct Placement
{
    double normalised;
    int centre;
    // Left edge, always centre - 11 here. It is negative at value 0 because the 22 wide handle
    // hangs over the control's left side.
    int x;
};

// GoogleTest uses this to describe the parameter of a failing case; without it the struct would be
// printed as raw bytes.
std::ostream& operator<< (std::ostream& stream, const Placement& c)
{
    return stream << "v " << c.normalised;
}

// WithParamInterface is mixed in, not TestWithParam, because the fixture already brings in
// GoogleTest's Test base and a second copy would be ambiguous.
class RangeControlPlacement
    : public RangeControlTest
    , public ::testing::WithParamInterface<Placement>
{
};

struct Drag
{
    float distance; // from the press, in units
    double startNormalised;
    // Written as a fraction of 383 in the cases, so the clamped pixel centre can be read straight
    // from it: 193.5 / 383 is centre 199.
    double expectedNormalised;
};

std::ostream& operator<< (std::ostream& stream, const Drag& c)
{
    return stream << c.distance << " from " << c.startNormalised;
}

class RangeControlDrag
    : public RangeControlTest
    , public ::testing::WithParamInterface<Drag>
{
};

struct Reset
{
    int handle;
    const char* id;
    float defaultHz;
};

std::ostream& operator<< (std::ostream& stream, const Reset& c)
{
    return stream << c.id;
}

class RangeControlReset
    : public RangeControlTest
    , public ::testing::WithParamInterface<Reset>
{
};
} // namespace

// Sets the handle directly, leaving parameter and poll out, so only the placement arithmetic is
// under test. For 0.9987, 382 v + 6.5 is 388.003, which truncates to the same pixel as 1.0.
TEST_P (RangeControlPlacement, PutsTheHandleCentreWhereTheValuePlacesIt)
{
    const auto placement = GetParam();

    startHandle().setValue (placement.normalised);
    EXPECT_EQ (startHandle().getX(), placement.x);
    EXPECT_EQ (centreOf (startHandle()), placement.centre);
    EXPECT_EQ (startHandle().getY(), 0);
    EXPECT_EQ (startHandle().getWidth(), 22);
    EXPECT_EQ (startHandle().getHeight(), 22);
}

// (W - H div 2 - 1) v + 1 + H/4, truncated: 382 v + 6.5 on the editor's 394 by 22 control.
INSTANTIATE_TEST_SUITE_P (EditorLayout,
                          RangeControlPlacement,
                          ::testing::Values (Placement { 0.0, 6, -5 },
                                             Placement { 0.5, 197, 186 },
                                             Placement { 1.0, 388, 377 },
                                             Placement { 0.25, 102, 91 },
                                             Placement { 0.30103, 121, 110 },
                                             Placement { 0.9987, 388, 377 }));

TEST_F (RangeControlTest, HandlesStandAtTheirFirstPlacesUntilThePollMovesThemToTheParameters)
{
    EXPECT_EQ (startHandle().getX(), 50);
    EXPECT_EQ (endHandle().getX(), 100);

    parameters().setValueNormalised ("START_ID", 0.0f);
    parameters().setValueNormalised ("END_ID", 1.0f);
    EXPECT_EQ (startHandle().getX(), 50) << "the handles move only on the poll";

    EXPECT_TRUE (handlesReach (6, 388));

    // A resize puts them back until the next tick.
    slider.setBounds (5, 136, 394, 22);
    // The bounds above equal the current ones, and JUCE calls resized() only when the size
    // changes, so it is called by hand. No messages run before the next two checks, so the poll
    // cannot interfere.
    slider.resized();
    EXPECT_EQ (startHandle().getX(), 50);
    EXPECT_EQ (endHandle().getX(), 100);
    EXPECT_TRUE (handlesReach (6, 388));
}

// One parameter is set by plain value and the other through the silent setter, and both handles
// must still arrive. The start target is computed from the parameter read back, so the test needs
// no knowledge of the frequency mapping.
TEST_F (RangeControlTest, PollFollowsChangesMadeElsewhere)
{
    // Automation, presets, the edit boxes and the LOCK coupling all reach the handles this way.
    parameters().setValue ("START_ID", 1000.0f);
    parameters().setValueNormalisedSilently ("END_ID", 0.5f);

    EXPECT_TRUE (handlesReach (centreFor (normalised ("START_ID")), 197));
}

// A distance of 1.5 from 0.5 starts at centre 197, rounds to 2 and gives 199, hence 193.5 / 383;
// 2.5 also rounds to 2 and lands on the same value. A drag of zero from 1.0 still writes 382.5 /
// 383, because the value is recomputed from the pixel centre.
TEST_P (RangeControlDrag, SetsTheParameterOnEveryDragEventWithoutAGesture)
{
    const auto drag = GetParam();
    parameters().setValueNormalised ("START_ID", static_cast<float> (drag.startNormalised));
    // The drag starts from the handle's pixel position, so the handle is moved along with the
    // parameter; otherwise it would still stand at x 50. Clearing the host afterwards drops the
    // notification from setup.
    startHandle().setValue (drag.startNormalised);
    host.clear();

    const int handleX = startHandle().getX();
    MouseDriver mouse (startHandle());
    const juce::Point<float> press { 11.0f, 11.0f };
    mouse.press (press);
    EXPECT_EQ (host.notifications ("START_ID"), 0) << "a press changes nothing";

    mouse.drag (press + juce::Point<float> (drag.distance, 0.0f));
    mouse.release (press + juce::Point<float> (drag.distance, 0.0f));

    const auto expected = static_cast<float> (drag.expectedNormalised);
    // The single notification comes from the drag, so the release must add none.
    EXPECT_EQ (host.notifications ("START_ID"), 1);
    EXPECT_EQ (host.lastValue ("START_ID"), expected);
    EXPECT_NEAR (normalised ("START_ID"), expected, 2.0e-6f);
    EXPECT_EQ (host.gestures ("START_ID"), "") << "the range control sends no change gestures";
    EXPECT_EQ (startHandle().getX(), handleX) << "the handle waits for the poll";
    EXPECT_EQ (host.notifications ("END_ID"), 0);
}

// The centre at the press plus the drag distance rounded halves to even, kept within 6 to 388,
// then (c - 5.5) / 383.
INSTANTIATE_TEST_SUITE_P (EditorLayout,
                          RangeControlDrag,
                          ::testing::Values (Drag { 0.5f, 0.5, 0.5 },
                                             Drag { 1.5f, 0.5, 193.5 / 383.0 },
                                             Drag { 2.5f, 0.5, 193.5 / 383.0 },
                                             Drag { -0.5f, 0.5, 0.5 },
                                             Drag { -1.5f, 0.5, 189.5 / 383.0 },
                                             Drag { 3.4f, 0.5, 194.5 / 383.0 },
                                             Drag { -191.0f, 0.5, 0.5 / 383.0 },
                                             Drag { -400.0f, 0.5, 0.5 / 383.0 },
                                             Drag { 191.0f, 0.5, 382.5 / 383.0 },
                                             Drag { 400.0f, 0.5, 382.5 / 383.0 },
                                             Drag { -1.0f, 0.0, 0.5 / 383.0 },
                                             Drag { 0.0f, 1.0, 382.5 / 383.0 }));

// Both drags overshoot far enough for the centre to stop at 6 and then 388, whatever the starting
// place. These give 0.5 / 383 and 382.5 / 383, about 0.0013 and 0.9987, so neither 0 nor 1 is ever
// written.
TEST_F (RangeControlTest, DragNeverReachesTheEndsOfTheFrequencyRange)
{
    MouseDriver mouse (startHandle());
    mouse.press ({ 11.0f, 11.0f });
    mouse.drag ({ -1000.0f, 11.0f });
    EXPECT_NEAR (plain ("START_ID"), 20.18f, 0.01f);
    mouse.drag ({ 1000.0f, 11.0f });
    EXPECT_NEAR (plain ("START_ID"), 19820.0f, 1.0f);
    mouse.release ({ 1000.0f, 11.0f });

    EXPECT_EQ (host.notifications ("START_ID"), 2) << "one notification per drag event";
}

TEST_F (RangeControlTest, DraggedHandleLandsWhereItsNewValuePlacesIt)
{
    parameters().setValueNormalised ("START_ID", 0.5f);
    // Has to succeed before the press, since the 40 unit drag is added to the centre the handle
    // has at that moment: 197 + 40 = 237.
    ASSERT_TRUE (startHandleReaches (197));

    MouseDriver mouse (startHandle());
    mouse.press ({ 11.0f, 11.0f });
    mouse.drag ({ 11.0f + 40.0f, 11.0f });

    // (237 - 5.5) / 383 places the centre at 382 p + 6.5 = 237.4, truncated.
    EXPECT_TRUE (startHandleReaches (237));
    mouse.release ({ 11.0f + 40.0f, 11.0f });
}

// Start and end are first moved away from their defaults, so a reset that did nothing would fail.
// The tolerance is relative, 0.0016 for 160 and 0.025 for 2500.
TEST_P (RangeControlReset, DoubleClickReturnsTheHandlesParameterToItsPlainDefault)
{
    const auto reset = GetParam();
    parameters().setValueNormalised ("START_ID", 0.9f);
    parameters().setValueNormalised ("END_ID", 0.1f);
    host.clear();

    MouseDriver (node (reset.handle)).doubleClick ({ 11.0f, 11.0f });

    EXPECT_NEAR (plain (reset.id), reset.defaultHz, reset.defaultHz * 1.0e-5f);
    EXPECT_EQ (host.notifications (reset.id), 1);
    EXPECT_EQ (host.gestures (reset.id), "");
    EXPECT_EQ (host.events().size(), 1u) << "the other handle's parameter is untouched";
}

INSTANTIATE_TEST_SUITE_P (StartAndEnd,
                          RangeControlReset,
                          ::testing::Values (Reset { 0, "START_ID", 160.0f }, Reset { 1, "END_ID", 2500.0f }));

TEST_F (RangeControlTest, WithLockOnAResetStartMovesEndAndTheSecondHandleFollows)
{
    ProcessorDriver driver (processor);
    driver.prepare();
    parameters().setValue ("LOCK_ID", 1.0f);
    parameters().setValueNormalised ("START_ID", 0.5f);
    parameters().setValueNormalised ("END_ID", 0.8f);
    // Lets the processor take in the lock and both values before the reference values are read, so
    // that the later difference comes from the reset alone.
    driver.runSilentBlock();

    const float startBefore = normalised ("START_ID");
    const float endBefore = normalised ("END_ID");

    MouseDriver (startHandle()).doubleClick ({ 11.0f, 11.0f });
    driver.runSilentBlock();

    EXPECT_NEAR (plain ("START_ID"), 160.0f, 0.01f);
    // End must shift by the same normalised amount as start: if start dropped by 0.2, an end at
    // 0.8 would go to 0.6.
    EXPECT_NEAR (normalised ("END_ID"), endBefore + normalised ("START_ID") - startBefore, 1.0e-5f);
    EXPECT_TRUE (handlesReach (centreFor (normalised ("START_ID")), centreFor (normalised ("END_ID"))));
}

// With both handles on centre 197 they overlap completely, so the hit test shows which one takes
// the mouse. JUCE puts later children in front, which makes end the one that can be grabbed.
TEST_F (RangeControlTest, SecondHandleLiesInFrontAndTheLineTakesNoPart)
{
    parameters().setValueNormalised ("START_ID", 0.5f);
    parameters().setValueNormalised ("END_ID", 0.5f);
    ASSERT_TRUE (handlesReach (197, 197));
    host.clear();

    EXPECT_EQ (slider.getComponentAt (197, 11), &endHandle());
    EXPECT_EQ (slider.getIndexOfChildComponent (&endHandle()), 1);

    // A click on the line away from both handles reaches the control itself, which does nothing.
    EXPECT_EQ (slider.getComponentAt (300, 11), &slider);
    MouseDriver (slider).doubleClick ({ 300.0f, 11.0f });
    EXPECT_TRUE (host.events().empty());
}

namespace
{
// Adding the slider to the backdrop takes it out of its current parent, and the backdrop's
// destruction leaves it without one, so the function can be called repeatedly on the same slider.
// The timer callback comes after setBounds because a resize would send the handles back to their
// starting places.
juce::Image renderRangeControl (OrvaneSlider& slider, float scale)
{
    Backdrop backdrop (juce::Colour (0xFF1D1A36));
    backdrop.setBounds (0, 0, 394, 22);
    backdrop.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 394, 22);
    slider.timerCallback();
    return renderComponent (backdrop, scale);
}
} // namespace

TEST_F (RangeControlTest, DrawsTheLineAndEachHandleInItsColours)
{
    parameters().setValueNormalised ("START_ID", 0.0f);
    parameters().setValueNormalised ("END_ID", 1.0f);

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        slider.timerCallback();
        const auto picture = renderComponent (slider, scale);

        // The line runs from 5.5 to 388.5 at y 11; the handles' circles span x 0 to 11 and 382 to 393.
        const auto line = pixelAt (picture, scale, 200.0f, 10.5f);
        // The line covers y 10.5 to 11.5. At 2x that is exactly pixel rows 21 and 22, so the
        // sampled row is fully opaque.
        EXPECT_NEAR (line.getAlpha(), scale == 1.0f ? 128 : 255, 1) << "half of each of two rows at 1x";
        // Alpha is forced to full so that one colour check serves both scales; the tolerance of 2
        // absorbs rounding in half-covered pixels.
        EXPECT_TRUE (sameColour (line.withAlpha (1.0f), juce::Colour (0xFF845000), 2)) << line.toString();
        EXPECT_EQ (pixelAt (picture, scale, 200.0f, 6.0f).getAlpha(), 0);
        EXPECT_EQ (pixelAt (picture, scale, 6.0f, 9.0f), juce::Colour (0xFFE8D9FF));
        EXPECT_EQ (pixelAt (picture, scale, 388.0f, 9.0f), juce::Colour (0xFFF0CF9C));
        EXPECT_EQ (pixelAt (picture, scale, 6.0f, 3.0f).getAlpha(), 0) << "nothing above the circle";
        EXPECT_EQ (pixelAt (picture, scale, 393.5f, 11.0f).getAlpha(), 0) << "the circle ends at 393";
    }
}

// The handles sit at opposite ends so that each can be sampled alone, and each picture checks
// both, proving that hovering one leaves the other in its normal colour.
TEST_F (RangeControlTest, HoveredHandleTakesItsHoverColour)
{
    parameters().setValueNormalised ("START_ID", 0.0f);
    parameters().setValueNormalised ("END_ID", 1.0f);
    slider.timerCallback();

    MouseDriver start (startHandle());
    MouseDriver end (endHandle());

    start.enter ({ 11.0f, 11.0f });
    auto picture = renderComponent (slider, 1.0f);
    EXPECT_EQ (pixelAt (picture, 1.0f, 6.0f, 9.0f), juce::Colour (0xFFF8F4FF));
    EXPECT_EQ (pixelAt (picture, 1.0f, 388.0f, 9.0f), juce::Colour (0xFFF0CF9C));

    // x 30 lies outside the 22 wide handle. The start handle must return to its normal colour once
    // left, with no poll in between.
    start.exit ({ 30.0f, 11.0f });
    end.enter ({ 11.0f, 11.0f });
    picture = renderComponent (slider, 1.0f);
    EXPECT_EQ (pixelAt (picture, 1.0f, 6.0f, 9.0f), juce::Colour (0xFFE8D9FF));
    EXPECT_EQ (pixelAt (picture, 1.0f, 388.0f, 9.0f), juce::Colour (0xFFFFF2DE));
}

// Renders the same slider twice over an opaque backdrop, with a separate reference picture for
// each scale because line coverage differs between them.
TEST_F (RangeControlTest, MatchesItsPictureWithTheHandlesAtBothEnds)
{
    parameters().setValueNormalised ("START_ID", 0.0f);
    parameters().setValueNormalised ("END_ID", 1.0f);

    EXPECT_TRUE (matchesGolden (renderRangeControl (slider, 1.0f), "range-control-ends-1x"));
    EXPECT_TRUE (matchesGolden (renderRangeControl (slider, 2.0f), "range-control-ends-2x"));
}
