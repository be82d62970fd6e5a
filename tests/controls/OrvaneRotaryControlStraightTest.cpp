/*
 * Exercises the OrvaneRotaryControlStraight value bar: dragging with and without shift, resetting,
 * typing a value, and drawing. ValueBarTest owns one bar, first for the input parameter, and use()
 * swaps in a bar for another parameter at the same place, so mouse positions and pixel probes stay
 * valid. Most tests set the parameter, clear the host log, act, and then read the plain value and
 * the gesture string, in which B opens a gesture and E closes it. The bar keeps its shift state
 * from one drag to the next, so the order of mouse events within a test matters. Drawing is
 * checked by single pixels, by the strongest alpha in a region, and against stored pictures.
 */
#include "OrvaneRotaryControlStraight.h"
#include "ControlTestBench.h"
#include "GoldenImage.h"
#include "TestFonts.h"

#include <cmath>
#include <memory>

using namespace kestrune::test;

namespace
{
const juce::Colour barText (0xFF0F0C44);
const juce::Colour barFill (0xFF434387);

// What distinguishes one bar from another. The instances below have static lifetime because the
// typing and probe cases keep pointers to them.
struct BarSettings
{
    const char* id;
    const char* title;
    const char* suffix;
    // Digits after the point; 0 shows whole numbers.
    int decimals;
    // True makes the fill start at the middle of the track and adds a centre marker; false fills
    // from the left end.
    bool bipolar;
};

const BarSettings inputBar { "INPUT_ID", "input", " db", 1, true };
const BarSettings resonanceBar { "RESONANCE_ID", "resonance", " %", 0, false };
const BarSettings outputBar { "OUTPUT_ID", "output", " db", 1, true };
const BarSettings biasBar { "BIAS_ID", "bias", " %", 0, true };
const BarSettings releaseBar { "RELEASE_ID", "release", " %", 0, false };

/** A value bar set up as the main component sets up its six bars. */
std::unique_ptr<OrvaneRotaryControlStraight> makeBar (juce::AudioProcessorValueTreeState& state,
                                                      const BarSettings& settings)
{
    auto bar = std::make_unique<OrvaneRotaryControlStraight> (state, settings.id, 0.0);
    bar->setLabel (settings.title);
    bar->setValueFont (testFont (10.0f)); // the bar applies height 17 to both
    bar->setTitleFont (testFont (10.0f));
    bar->setTextValueSuffix (settings.suffix);
    bar->customLookAndFeel.decimals = settings.decimals;
    bar->customLookAndFeel.bipolar = settings.bipolar;
    bar->customLookAndFeel.textColour = barText;
    bar->customLookAndFeel.valueFillColour = barFill;
    bar->customLookAndFeel.trackColour = juce::Colour::fromString ("FFFFFFFF");
    return bar;
}

/** The input bar in its place in the editor's layout (70 by 50), in a window with the focus. */
class ValueBarTest : public ControlTest
{
protected:
    // The bar already exists when this body runs, because its member initializer comes first.
    ValueBarTest()
    {
        expectTestFont();
        window.addAndMakeVisible (*bar);
        bar->setBounds (45, 277, 70, 50);
    }

    // The new bar is complete before the assignment destroys the old one, which leaves the window
    // as it goes. A reference from editor() taken earlier would then dangle, so call this first in
    // a test.
    void use (const BarSettings& settings)
    {
        bar = makeBar (state(), settings);
        window.addAndMakeVisible (*bar);
        bar->setBounds (45, 277, 70, 50);
    }

    // Looked up on each call, so it follows the bar that use() put in place.
    OrvanePopupTextEditor& editor() { return *findChild<OrvanePopupTextEditor> (*bar); }
    bool isEditing() { return editor().isVisible(); }

    // The point lies in the value strip, y 32 to 49, where a double click opens the editor; above
    // the strip it would reset the value instead.
    void openEditor() { MouseDriver (*bar).doubleClick ({ 35.0f, 40.0f }); }

    /** A drag from the press position through the given points, then the release there. */
    void drag (juce::Point<float> from, std::initializer_list<std::pair<juce::Point<float>, bool>> path)
    {
        MouseDriver mouse (*bar);
        // The press takes the shift state of the first path point, so pressing and the first drag
        // event agree. An empty path gives a plain press and release on the spot.
        const bool shiftAtPress = path.size() > 0 && path.begin()->second;
        mouse.press (from, leftButton (shiftAtPress ? juce::ModifierKeys::shiftModifier : 0));

        auto last = from;
        bool lastShift = shiftAtPress;
        for (const auto& [point, shift] : path)
        {
            mouse.drag (point, leftButton (shift ? juce::ModifierKeys::shiftModifier : 0));
            last = point;
            lastShift = shift;
        }

        // Releasing with the modifiers of the last drag event keeps the release from looking like
        // a change of shift.
        mouse.release (last, leftButton (lastShift ? juce::ModifierKeys::shiftModifier : 0));
    }

    // Initialized from state(), so it relies on the base fixture being built first; it is also
    // destroyed before that base.
    std::unique_ptr<OrvaneRotaryControlStraight> bar = makeBar (state(), inputBar);
};

/** -48 dB plus 96 dB times the fraction, on the input bar's 0.1 dB steps. */
float inputAt (double fraction)
{
    // A fraction of 30 / 89 gives -48 + 32.36 = -15.64, which rounds to -15.6. Fractions outside 0
    // to 1 stop at the ends, as the bar does.
    const double plain = -48.0 + 96.0 * juce::jlimit (0.0, 1.0, fraction);
    return static_cast<float> (std::round (plain * 10.0) / 10.0);
}

// One drag from the bottom of the input range, with the level it must reach.
struct DragCase
{
    const char* name;
    // An offset from the press position, not a position; negative y is upwards.
    juce::Point<float> to;
    bool shift;
    float expectedDb;
};

std::ostream& operator<< (std::ostream& stream, const DragCase& c)
{
    return stream << c.name;
}

class ValueBarDrag
    : public ValueBarTest
    , public ::testing::WithParamInterface<DragCase>
{
};

// One double click height, and whether it must open the editor or reset the value.
struct StripCase
{
    float y;
    bool opens;
};

std::ostream& operator<< (std::ostream& stream, const StripCase& c)
{
    return stream << "y " << c.y;
}

class ValueBarStrip
    : public ValueBarTest
    , public ::testing::WithParamInterface<StripCase>
{
};

// One entry typed into a given bar, with the plain value that must result after filtering,
// limiting and stepping.
struct TypedCase
{
    const BarSettings* settings;
    const char* keys;
    float expected;
};

std::ostream& operator<< (std::ostream& stream, const TypedCase& c)
{
    return stream << c.settings->id << " " << c.keys;
}

class ValueBarTyping
    : public ValueBarTest
    , public ::testing::WithParamInterface<TypedCase>
{
};

// One formatting case for the look and feel, independent of any parameter.
struct TextCase
{
    int decimals;
    double value;
    bool withSuffix;
    const char* text;
};

std::ostream& operator<< (std::ostream& stream, const TextCase& c)
{
    return stream << c.text;
}

// Needs neither window nor bar, so it does without the ValueBarTest fixture.
class ValueBarText : public ::testing::TestWithParam<TextCase>
{
};
} // namespace

TEST_P (ValueBarText, WritesTheValueWithItsDecimalsAndSuffix)
{
    const auto c = GetParam();
    juce::Slider slider;
    // No step is given, so 12.34 and 49.6 reach the formatting unrounded and the rounding seen is
    // that of getValueText().
    slider.setRange (-100.0, 100.0);
    slider.setValue (c.value, juce::dontSendNotification);
    // The suffix has a space of its own, and getValueText() puts one more before it, hence the two
    // spaces in "0.0  db".
    slider.setTextValueSuffix (" db");

    OrvaneRotaryControlStraight::OrvaneLookAndFeel lookAndFeel;
    lookAndFeel.decimals = c.decimals;
    EXPECT_EQ (lookAndFeel.getValueText (slider, c.withSuffix), c.text);
}

// Fixed decimals above 0, else roundToInt (halves to even); the suffix after one more space.
INSTANTIATE_TEST_SUITE_P (Cases,
                          ValueBarText,
                          ::testing::Values (TextCase { 1, -6.0, false, "-6.0" },
                                             TextCase { 1, 0.0, true, "0.0  db" },
                                             TextCase { 1, 12.34, false, "12.3" },
                                             TextCase { 2, 0.5, false, "0.50" },
                                             TextCase { 0, 2.5, false, "2" },
                                             TextCase { 0, 3.5, false, "4" },
                                             TextCase { 0, -2.5, false, "-2" },
                                             TextCase { -1, 49.6, true, "50  db" }));

TEST_P (ValueBarDrag, CoversTheRangeIn89UnitsOr897WithShift)
{
    const auto c = GetParam();
    // At the bottom the whole range lies ahead, so full travel ends exactly at 48 dB. "30 right
    // and 30 down" cancels out and leaves -48 dB.
    parameters().setValue ("INPUT_ID", -48.0f);
    host.clear();

    // With shift held from the press the drag restarts at its first event, so that event is at
    // the press position.
    const juce::Point<float> press { 35.0f, 25.0f };
    drag (press, { { press, c.shift }, { press + c.to, c.shift } });

    EXPECT_NEAR (plain ("INPUT_ID"), c.expectedDb, 1.0e-4f);
    // With shift, the press opens a gesture, and the first drag event closes it and opens another,
    // which gives two pairs instead of one.
    EXPECT_EQ (host.gestures ("INPUT_ID"), c.shift ? "BEBE" : "BE");
}

// Movement right and movement up add up; the full range takes 89 units (89.78 truncated), or
// 897 (897.8) with shift.
INSTANTIATE_TEST_SUITE_P (
    FromTheBottom,
    ValueBarDrag,
    ::testing::Values (DragCase { "89 right", { 89.0f, 0.0f }, false, 48.0f },
                       DragCase { "88 right", { 88.0f, 0.0f }, false, inputAt (88.0 / 89.0) },
                       DragCase { "44 right and 45 up", { 44.0f, -45.0f }, false, 48.0f },
                       DragCase { "89 up", { 0.0f, -89.0f }, false, 48.0f },
                       DragCase { "30 right", { 30.0f, 0.0f }, false, inputAt (30.0 / 89.0) },
                       DragCase { "30 right and 30 down", { 30.0f, 30.0f }, false, -48.0f },
                       DragCase { "897 right with shift", { 897.0f, 0.0f }, true, 48.0f },
                       DragCase { "89 right with shift", { 89.0f, 0.0f }, true, inputAt (89.0 / 897.0) },
                       DragCase {
                           "448 right and 448 up with shift", { 448.0f, -448.0f }, true, inputAt (896.0 / 897.0) }));

TEST_F (ValueBarTest, ShiftChangeMidDragEndsTheGestureAndGoesOnWithoutAJump)
{
    parameters().setValue ("INPUT_ID", -48.0f);
    host.clear();

    MouseDriver mouse (*bar);
    const auto shift = leftButton (juce::ModifierKeys::shiftModifier);
    // Pressed without shift, so that the change comes in the middle of the drag.
    mouse.press ({ 0.0f, 25.0f });
    mouse.drag ({ 40.0f, 25.0f });
    // 40 of 89 units make 43.15 dB, so the bar stands at -4.9 dB after stepping.
    const float before = plain ("INPUT_ID");
    EXPECT_NEAR (before, inputAt (40.0 / 89.0), 1.0e-4f);
    // No E yet: the gesture stays open while the button is down.
    EXPECT_EQ (host.gestures ("INPUT_ID"), "B");

    // The pointer moves one unit in the same event that brings shift; that unit is dropped,
    // because the event becomes the new starting point.
    mouse.drag ({ 41.0f, 25.0f }, shift);
    EXPECT_EQ (host.gestures ("INPUT_ID"), "BEB") << "one gesture ends and the next begins at this event";
    EXPECT_FLOAT_EQ (plain ("INPUT_ID"), before) << "no jump";

    // From here on 897 units cover the range, counted from this event.
    mouse.drag ({ 41.0f + 299.0f, 25.0f }, shift);
    const float fine = plain ("INPUT_ID");
    // 299 is a third of 897, so the value rises by 32 dB to about 27.1. The tolerance is half of a
    // 0.1 dB step plus some single-precision noise.
    EXPECT_NEAR (fine, before + 96.0f * 299.0f / 897.0f, 0.05f + 1.0e-4f);

    // Again one unit of movement arrives together with the change of shift and is not applied.
    mouse.drag ({ 341.0f, 25.0f });
    EXPECT_EQ (host.gestures ("INPUT_ID"), "BEBEB") << "releasing shift restarts too";
    EXPECT_FLOAT_EQ (plain ("INPUT_ID"), fine);

    mouse.drag ({ 341.0f + 10.0f, 25.0f });
    // Back at the coarse rate, 10 units add about 10.8 dB. That ends near 37.9 dB, below the 48 dB
    // limit, so limiting cannot hide a wrong rate.
    EXPECT_NEAR (plain ("INPUT_ID"), fine + 96.0f * 10.0f / 89.0f, 0.05f + 1.0e-4f);

    mouse.release ({ 351.0f, 25.0f });
    EXPECT_EQ (host.gestures ("INPUT_ID"), "BEBEBE");
}

// The bar compares each drag event with the shift state it last saw, and that state outlives the
// release. A drag whose state differs from the end of the one before it loses the movement up to
// its first event.
TEST_F (ValueBarTest, ShiftStateCarriesOverSoTheNextDragRestartsAtItsFirstEvent)
{
    use (resonanceBar);
    parameters().setValue ("RESONANCE_ID", 0.0f);
    const auto shift = leftButton (juce::ModifierKeys::shiftModifier);

    // Shift already held at the press: the 100 units up to the first drag event are not applied.
    {
        MouseDriver mouse (*bar);
        mouse.press ({ 0.0f, 25.0f }, shift);
        mouse.drag ({ 100.0f, 25.0f }, shift);
        // 448 / 897 of 100 % is 49.94, which steps to 50; counting the first 100 units as well
        // would give 61.
        mouse.drag ({ 100.0f + 448.0f, 25.0f }, shift);
        mouse.release ({ 548.0f, 25.0f }, shift);
    }
    EXPECT_FLOAT_EQ (plain ("RESONANCE_ID"), 50.0f) << "448 / 897 of the range, not 548 / 897";

    // That drag ended with shift held; the next one, without shift, restarts at its first event.
    {
        MouseDriver mouse (*bar);
        mouse.press ({ 0.0f, 25.0f });
        mouse.drag ({ 30.0f, 25.0f });
        // 22 / 89 adds about 24.7 to the 50 already reached and steps to 75. With the 30 units
        // before the restart included, the bar would run into its upper limit.
        mouse.drag ({ 30.0f + 22.0f, 25.0f });
        mouse.release ({ 52.0f, 25.0f });
    }
    EXPECT_FLOAT_EQ (plain ("RESONANCE_ID"), 75.0f) << "50 % plus 22 / 89, not 52 / 89";
}

TEST_P (ValueBarStrip, DoubleClickInTheValueStripOpensTheEditorAndElsewhereResets)
{
    const auto c = GetParam();
    // 12 dB is not the reset value of 0 dB, so opening and resetting leave different values
    // behind.
    parameters().setValue ("INPUT_ID", 12.0f);
    host.clear();

    MouseDriver (*bar).doubleClick ({ 35.0f, c.y });

    EXPECT_EQ (isEditing(), c.opens);
    if (c.opens)
    {
        EXPECT_FLOAT_EQ (plain ("INPUT_ID"), 12.0f);
        // The presses still log empty gestures, so it is the absence of value notifications that
        // proves nothing was changed.
        EXPECT_EQ (host.notifications ("INPUT_ID"), 0);
        EXPECT_EQ (editor().getText(), "12.0") << "the value text without its suffix";
        EXPECT_TRUE (editor().hasKeyboardFocus (false));
        // The four characters of "12.0", so typing replaces all of them.
        EXPECT_EQ (editor().getHighlightedRegion(), juce::Range<int> (0, 4));
        EXPECT_FALSE (bar->customLookAndFeel.showValueText);
    }
    else
    {
        EXPECT_FLOAT_EQ (plain ("INPUT_ID"), 0.0f);
        EXPECT_EQ (host.notifications ("INPUT_ID"), 1);
        EXPECT_EQ (host.gestures ("INPUT_ID"), "BEBEBE") << "the two presses, then the reset in a gesture of its own";
    }
}

// A 70 by 50 bar with a 17-unit font puts the strip at (0, 32, 70, 17).
INSTANTIATE_TEST_SUITE_P (EditorLayout,
                          ValueBarStrip,
                          ::testing::Values (StripCase { 32.0f, true },
                                             StripCase { 40.0f, true },
                                             StripCase { 48.0f, true },
                                             StripCase { 31.0f, false },
                                             StripCase { 49.0f, false },
                                             StripCase { 25.0f, false },
                                             StripCase { 2.0f, false }));

TEST_F (ValueBarTest, StripFollowsTheEditorsFontHeight)
{
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (0, 32, 70, 17));

    // Gets no value font, so its strip has to come from whatever font the editor starts with.
    OrvaneRotaryControlStraight plainBar (state(), "OUTPUT_ID", 0.0);
    plainBar.setBounds (0, 0, 70, 50);
    auto* plainEditor = findChild<OrvanePopupTextEditor> (plainBar);
    ASSERT_NE (plainEditor, nullptr);
    const auto fontHeight = plainEditor->getFont().getHeight();
    // For a height of 17 this gives a top of 50 - 17 - 1 = 32, as for the configured bar. Both
    // casts cut off fractions, so a height of 14.5 would give a top of 34 and a strip 14 high.
    EXPECT_EQ (plainEditor->getBounds(),
               juce::Rectangle<int> (0, static_cast<int> (50.0f - fontHeight) - 1, 70, static_cast<int> (fontHeight)));
}

TEST_F (ValueBarTest, AltClickResetsAnywhereOnTheBarWhileTheEditorIsHidden)
{
    // One height each in the title, on the track and in the value strip.
    for (const float y : { 10.0f, 25.0f, 40.0f })
    {
        parameters().setValue ("INPUT_ID", -20.0f);
        // If the hidden editor were still hit there, the click at y 40 would go to it and not to
        // the bar.
        EXPECT_EQ (bar->getComponentAt (35, static_cast<int> (y)), bar.get()) << "the hidden editor takes no click";
        MouseDriver (*bar).click ({ 35.0f, y }, leftButton (juce::ModifierKeys::altModifier));
        EXPECT_FLOAT_EQ (plain ("INPUT_ID"), 0.0f) << y;
    }

    // Alt with another modifier is no reset.
    parameters().setValue ("INPUT_ID", -20.0f);
    MouseDriver (*bar).click ({ 35.0f, 25.0f },
                              leftButton (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier));
    // The value has to stay at -20 dB, although the click without shift resets it at this very
    // place.
    EXPECT_FLOAT_EQ (plain ("INPUT_ID"), -20.0f);
}

TEST_P (ValueBarTyping, TypedValuesLandOnTheParametersStepsAndLimits)
{
    const auto c = GetParam();
    use (*c.settings);
    // No row expects 1, so an entry that is never committed fails in every row.
    parameters().setValue (c.settings->id, 1.0f);

    openEditor();
    // The double click that opened the editor logged gestures of its own, which would spoil the
    // check for an empty gesture string.
    host.clear();
    typeAndReturn (c.keys);

    // For "1e3" the filter drops the letter, so the bar reads 13 and not 1000. A lone "-" holds no
    // number and gives 0. 49.6 % lands on 50 because that parameter moves in whole steps.
    EXPECT_NEAR (plain (c.settings->id), c.expected, 1.0e-4f);
    EXPECT_EQ (host.gestures (c.settings->id), "") << "a typed value is not a gesture";
    EXPECT_FALSE (isEditing());
    EXPECT_TRUE (bar->customLookAndFeel.showValueText);
}

INSTANTIATE_TEST_SUITE_P (Bars,
                          ValueBarTyping,
                          ::testing::Values (TypedCase { &inputBar, "12.34", 12.3f },
                                             TypedCase { &inputBar, "60", 48.0f },
                                             TypedCase { &inputBar, "-60", -48.0f },
                                             TypedCase { &inputBar, "-6", -6.0f },
                                             TypedCase { &inputBar, "-", 0.0f },
                                             TypedCase { &inputBar, "1e3", 13.0f },
                                             TypedCase { &resonanceBar, "49.6", 50.0f },
                                             TypedCase { &resonanceBar, "120", 100.0f },
                                             TypedCase { &biasBar, "-100", -100.0f },
                                             TypedCase { &biasBar, "-33.3", -33.0f }));

TEST_F (ValueBarTest, ReturnCommitsTwiceAndTheSecondChangesNothing)
{
    openEditor();
    host.clear();
    typeAndReturn ("-12");

    EXPECT_FLOAT_EQ (plain ("INPUT_ID"), -12.0f);
    // The host is told twice with the same value, but only the first write alters the state, so
    // the tree reports one change.
    EXPECT_EQ (host.notifications ("INPUT_ID"), 2);
    EXPECT_EQ (host.events().front().value, host.events().back().value);
    EXPECT_EQ (treeChanges.changes ("INPUT_ID"), 1);
    EXPECT_TRUE (bar->hasKeyboardFocus (false)) << "hiding the editor hands the focus to the bar";
}

TEST_F (ValueBarTest, LeavingTheOpenEditorWithoutTypingCommitsTheShownText)
{
    parameters().setValue ("INPUT_ID", 12.3f);
    const float before = normalised ("INPUT_ID");
    openEditor();
    host.clear();

    // Taking the focus away commits without return, even though nothing was typed.
    window.grabKeyboardFocus();
    dispatchPendingMessages();

    EXPECT_FALSE (isEditing());
    EXPECT_EQ (host.notifications ("INPUT_ID"), 1);
    // The shown "12.3" is read back, giving 60.3 / 96 = 0.628125.
    EXPECT_NEAR (host.lastValue ("INPUT_ID"), (12.3f + 48.0f) / 96.0f, 1.0e-6f);
    // Near and not equal, because the value has made a trip through its text.
    EXPECT_NEAR (normalised ("INPUT_ID"), before, 1.0e-6f);
}

TEST_F (ValueBarTest, EscapeKeepsTheEditorOpenAndItsTextStaysWhileTheParameterMoves)
{
    parameters().setValue ("INPUT_ID", 12.3f);
    openEditor();
    // Replaces the selected "12.3", so the editor holds just this digit.
    window.type ("6");
    window.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    dispatchPendingMessages();
    EXPECT_TRUE (isEditing());

    // Moves the parameter from outside while the editor is open, as automation would.
    parameters().setValue ("INPUT_ID", 5.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (bar->getValue()), 5.0f) << "the bar follows";
    EXPECT_EQ (editor().getText(), "6") << "the editor does not";

    // The open editor still holds 6, and committing it overrides the 5 dB that arrived in the
    // meantime.
    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (plain ("INPUT_ID"), 6.0f);
}

TEST_F (ValueBarTest, FilterRefusesASeventhCharacterLettersAndThePlusSign)
{
    openEditor();
    window.type ("-12.345");
    // The sign and the point count towards the six characters, so the final 5 no longer fits.
    EXPECT_EQ (editor().getText(), "-12.34");

    // Two deletions leave "-12." and make room again; of "+db5" only the 5 is accepted.
    window.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    window.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    window.type ("+db5");
    EXPECT_EQ (editor().getText(), "-12.5");
}

TEST_F (ValueBarTest, DisabledBarOrBarInADisabledParentIgnoresTheDoubleClick)
{
    parameters().setValue ("INPUT_ID", 12.0f);

    // Disables the bar itself in the first round and its parent in the second. Each is enabled
    // again at the end of its round, so one cause is tested at a time.
    for (auto* disabled : { static_cast<juce::Component*> (bar.get()), static_cast<juce::Component*> (&window) })
    {
        disabled->setEnabled (false);
        MouseDriver (*bar).doubleClick ({ 35.0f, 40.0f });
        // This one is above the strip, where an enabled bar would reset 12 dB to 0.
        MouseDriver (*bar).doubleClick ({ 35.0f, 10.0f });
        EXPECT_FALSE (isEditing());
        EXPECT_FLOAT_EQ (plain ("INPUT_ID"), 12.0f);
        disabled->setEnabled (true);
    }
}

TEST_F (ValueBarTest, EditorShowsWhiteTextOnNothingWithAWhiteCaret)
{
    // Alpha 0: inside the bar nothing is painted behind the text, unlike the popup on its own
    // further down.
    EXPECT_EQ (editor().findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x00FFFFFF));
    EXPECT_EQ (editor().findColour (juce::TextEditor::textColourId), juce::Colours::white);
    EXPECT_EQ (editor().findColour (juce::TextEditor::highlightColourId), juce::Colour (0x73FFFFFF));

    openEditor();
    auto* caret = findChild<juce::CaretComponent> (editor());
    ASSERT_NE (caret, nullptr);
    EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId), juce::Colours::white);

    // On its own the popup editor has its dark background.
    OrvanePopupTextEditor popup;
    popup.setBounds (0, 0, 50, 20);
    // The pixel is at the left of the empty editor, clear of the border, so it shows the
    // background alone.
    EXPECT_EQ (renderComponent (popup, 1.0f).getPixelAt (3, 10), juce::Colour::fromString ("FF3B032D"));
    popup.setTextColour (juce::Colour (0xFF00FF00));
    // The highlight takes the new text colour at alpha 0x73, so setting one colour changes both.
    EXPECT_EQ (popup.findColour (juce::TextEditor::highlightColourId), juce::Colour (0x7300FF00));
}

namespace
{
// One pixel to sample: which bar at which value, the rendering scale, the position and the colour
// expected there.
struct Probe
{
    const char* name;
    const BarSettings* settings;
    float plainValue;
    float scale;
    // Position in the bar's own units, not in pixels; pixelAt() is given the scale to convert it.
    float x;
    float y;
    // Alpha first, so 0x80FFFFFF is white at half strength.
    juce::uint32 expected;
};

std::ostream& operator<< (std::ostream& stream, const Probe& c)
{
    return stream << c.name << " at " << c.scale;
}

class ValueBarProbe
    : public ValueBarTest
    , public ::testing::WithParamInterface<Probe>
{
};
} // namespace

TEST_P (ValueBarProbe, DrawsTheFillTrackAndMarkersWhereTheValuePutsThem)
{
    const auto c = GetParam();
    // Swaps the bar before the value is set, because each row names its own parameter.
    use (*c.settings);
    parameters().setValue (c.settings->id, c.plainValue);

    // At 24 dB p is 72 / 96 = 0.75, which puts the value at 16 + 37 * 0.75 = 43.75. Hence x 40 is
    // fill, x 44.2 is on the value marker, and x 30, left of the centre, is bare track.
    const auto pixel = pixelAt (renderComponent (*bar, c.scale), c.scale, c.x, c.y);
    EXPECT_TRUE (sameColour (pixel, juce::Colour (c.expected), 3)) << pixel.toString();
}

// The 70 by 50 bar: track from 16 to 54, top 20.5, bottom 29.5; the value at 16 + 37 p, the fill's
// centre at 35 and the centre marker at 34.5. Markers are a unit wide, so only at 2x do they
// cover whole pixels. Dimmed, everything is drawn at half alpha: the two markers of a bipolar bar
// at its neutral middle lie on each other over the track, 1 - 0.5^3 = 0xE0 with 0x24 grey.
INSTANTIATE_TEST_SUITE_P (
    EditorLayout,
    ValueBarProbe,
    ::testing::Values (Probe { "bipolar fill right of the centre", &inputBar, 24.0f, 1.0f, 40.0f, 25.0f, 0xFF434387 },
                       Probe { "bipolar track left of the centre", &inputBar, 24.0f, 1.0f, 30.0f, 25.0f, 0xFFFFFFFF },
                       Probe { "bipolar value marker", &inputBar, 24.0f, 2.0f, 44.2f, 25.0f, 0xFF000000 },
                       Probe { "bipolar centre marker", &inputBar, 24.0f, 2.0f, 34.7f, 25.0f, 0xFF000000 },
                       Probe { "bipolar fill left of the centre", &inputBar, -24.0f, 2.0f, 30.0f, 25.0f, 0xFF434387 },
                       Probe { "bipolar track right of the centre", &inputBar, -24.0f, 1.0f, 40.0f, 25.0f, 0xFFFFFFFF },
                       Probe { "bipolar track beyond the value", &inputBar, -24.0f, 1.0f, 22.0f, 25.0f, 0xFFFFFFFF },
                       Probe { "unipolar fill from the left", &resonanceBar, 75.0f, 1.0f, 25.0f, 25.0f, 0xFF434387 },
                       Probe {
                           "unipolar track beyond the value", &resonanceBar, 75.0f, 2.0f, 48.0f, 25.0f, 0xFFFFFFFF },
                       Probe { "unipolar has no centre marker", &resonanceBar, 75.0f, 2.0f, 34.7f, 25.0f, 0xFF434387 },
                       Probe { "unipolar full fill", &releaseBar, 100.0f, 1.0f, 48.0f, 25.0f, 0xFF434387 },
                       Probe { "outline", &inputBar, 0.1f, 2.0f, 30.0f, 29.6f, 0xFF000000 },
                       Probe { "dimmed track", &resonanceBar, 0.0f, 1.0f, 30.0f, 25.0f, 0x80FFFFFF },
                       Probe { "dimmed track", &resonanceBar, 0.0f, 2.0f, 45.0f, 22.0f, 0x80FFFFFF },
                       Probe { "dimmed markers", &inputBar, 0.0f, 2.0f, 35.2f, 25.0f, 0xE0242424 },
                       Probe { "dimmed outline", &inputBar, 0.0f, 2.0f, 30.0f, 29.8f, 0x80000000 },
                       Probe { "nothing beside the bar", &inputBar, 24.0f, 1.0f, 10.0f, 25.0f, 0x00000000 }));

TEST_F (ValueBarTest, DimsEverythingExactlyAtTheNeutralValue)
{
    struct Case
    {
        float db;
        int valueAlpha;
        int titleAlpha;
    };

    // 0.1 dB is the smallest step, so the rows on both sides of 0 show that dimming applies to the
    // neutral value alone. The title fades less than the value: 0xA6 is about 65 %, 0x80 about
    // half.
    for (const auto& c : { Case { 0.0f, 0x80, 0xA6 }, Case { 0.1f, 0xFF, 0xFF }, Case { -0.1f, 0xFF, 0xFF } })
    {
        parameters().setValue ("INPUT_ID", c.db);
        const auto picture = renderComponent (*bar, 1.0f);
        // This region and the next leave out the track between them, so the strongest alpha found
        // is that of the text.
        EXPECT_NEAR (maximumAlpha (picture, 1.0f, { 0.0f, 31.0f, 70.0f, 19.0f }), c.valueAlpha, 1) << c.db;
        EXPECT_NEAR (maximumAlpha (picture, 1.0f, { 0.0f, 0.0f, 70.0f, 17.0f }), c.titleAlpha, 1) << c.db;
    }
}

TEST_F (ValueBarTest, DrawsTheValueTextWithTwoSpacesBeforeTheUnitAndNoneWhileEditing)
{
    // Away from 0 dB, so the text is drawn undimmed and can match the plain text colour.
    parameters().setValue ("INPUT_ID", -6.0f);
    // The reference holds the value text only, so the comparison must leave out the title and the
    // track above this strip.
    const juce::Rectangle<int> strip (0, 31, 70, 19);

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto expected = renderText (bar->getLocalBounds(),
                                          scale,
                                          "-6.0  db",
                                          testFont (17.0f),
                                          barText,
                                          { 1.0f, 30.0f, 70.0f, 21.75f },
                                          juce::Justification::centredBottom,
                                          true);
        EXPECT_EQ (countDifferentPixels (renderComponent (*bar, scale), expected, strip * scale), 0) << scale;
    }

    // The same flag that opening the editor clears, set by hand here so that no editor is in the
    // picture.
    bar->customLookAndFeel.showValueText = false;
    EXPECT_EQ (maximumAlpha (renderComponent (*bar, 1.0f), 1.0f, strip.toFloat()), 0);
}

TEST_F (ValueBarTest, MatchesItsPictureDimmedUndimmedBipolarAndAtBothEnds)
{
    // Input at 0 dB, dimmed, with its middle sliver; output up and bias down; resonance at the
    // bottom, dimmed; release at the top; a second processor's bias in the middle, undimmed,
    // with the same sliver.
    Template01AudioProcessor second;
    // The panel shows the bias bar twice, at -50 and at 0, and one state can hold only one value
    // for a parameter. The second processor is declared before the bars so that it outlives those
    // attached to its state.
    auto& secondState = second.parameterManager.getValueTreeState();
    struct Placed
    {
        juce::AudioProcessorValueTreeState* tree;
        const BarSettings* settings;
        float value;
        bool dimAtNeutral;
    };

    const Placed panel[] = { { &state(), &inputBar, 0.0f, true },     { &state(), &outputBar, 24.0f, true },
                             { &state(), &biasBar, -50.0f, true },    { &state(), &resonanceBar, 0.0f, true },
                             { &state(), &releaseBar, 100.0f, true }, { &secondState, &biasBar, 0.0f, false } };

    Backdrop backdrop (juce::Colour (0xFFE8E9EB));
    backdrop.setBounds (0, 0, 230, 120);
    // The backdrop does not own its children, so this vector keeps the bars alive until both
    // pictures are taken. Declared last, it is also the first to be destroyed.
    std::vector<std::unique_ptr<OrvaneRotaryControlStraight>> bars;

    for (size_t i = 0; i < std::size (panel); ++i)
    {
        auto placed = makeBar (*panel[i].tree, *panel[i].settings);
        placed->customLookAndFeel.dimAtNeutral = panel[i].dimAtNeutral;
        backdrop.addAndMakeVisible (*placed);
        // Three columns and two rows: index 4 lands at (80, 65). The last bar ends at (225, 115),
        // inside the 230 by 120 backdrop.
        placed->setBounds (5 + 75 * static_cast<int> (i % 3), 5 + 60 * static_cast<int> (i / 3), 70, 50);
        bars.push_back (std::move (placed));
    }

    // Values are set once all the bars exist, so each one reaches its bar as a parameter change.
    // The range conversion turns 24 dB into 0.75, for example.
    for (const auto& placed : panel)
        if (auto* parameter = placed.tree->getParameter (placed.settings->id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (placed.value));

    EXPECT_TRUE (matchesGolden (renderComponent (backdrop, 1.0f), "value-bars-1x"));
    EXPECT_TRUE (matchesGolden (renderComponent (backdrop, 2.0f), "value-bars-2x"));
}
