/*
 * Drives an OrvaneEditBoxControl with simulated mouse, keyboard and focus input, and checks what
 * it draws, what its parameter holds and what the host is told. EditBoxTest places one configured
 * box on START_ID in the window of its base fixture; the parameterized subclasses add only a row
 * type, whose stream operator labels the row in failure output. A typical test sets the parameter,
 * clears the host log, acts on the box, then compares value and log. Where the opening double
 * click would leave gestures of its own in the log, the log is cleared again after it. The drawing
 * tests render the box to an image and compare pixels.
 */
#include "OrvaneEditBoxControl.h"
#include "ControlTestBench.h"
#include "GoldenImage.h"
#include "TestFonts.h"

#include <cmath>

using namespace kestrune::test;

namespace
{
const juce::Colour startColour = juce::Colour::fromString ("FFF8F4FF");
const juce::Colour endColour = juce::Colour::fromString ("FFFFF2DE");

/** An edit box set up as the main component sets up the START box, in its place (40 by 22). */
class EditBoxTest : public ControlTest
{
protected:
    EditBoxTest()
    {
        expectTestFont();
        configure (startBox, startColour);
        window.addAndMakeVisible (startBox);
        startBox.setBounds (32, 44, 40, 22);
    }

    static void configure (OrvaneEditBoxControl& box, juce::Colour colour)
    {
        box.setFont (testFont (12.0f)); // the box applies height 15
        box.setTextColour (colour);
        box.setTextValueSuffix ("hz");
        // The slider's text already carries the suffix set above, so with this flag on 160 Hz
        // would read 160hzhz.
        box.customLookAndFeel.appendSuffix = false;
    }

    // The editor is a child of the box even while closed, so this lookup works before openEditor()
    // as well. The result is dereferenced at once, which makes the child's existence a
    // precondition.
    juce::TextEditor& editor() { return *findChild<juce::TextEditor> (startBox); }

    // The point is the centre of the 40 by 22 box.
    void openEditor() { MouseDriver (startBox).doubleClick ({ 20.0f, 11.0f }); }

    // Open and closed differ by the editor's visibility, not by its existence.
    bool isEditing() { return editor().isVisible(); }

    // Built after the ControlTest base, which supplies state(), and destroyed before it, so the
    // box does not outlive the state it is attached to.
    OrvaneEditBoxControl startBox { state(), "START_ID" };
};

// One drawing case: the frequency to set, the flag to set on the look and feel, and the exact text
// the picture must match.
struct Shown
{
    float hz;
    bool appendSuffix;
    const char* text;
};

std::ostream& operator<< (std::ostream& stream, const Shown& c)
{
    return stream << c.text;
}

class EditBoxText
    : public EditBoxTest
    , public ::testing::WithParamInterface<Shown>
{
};

// One opening case: the frequency to set and the digits the editor must then hold, cut off rather
// than rounded, so 1234.56 gives 1234.
struct Opening
{
    float hz;
    const char* text;
};

std::ostream& operator<< (std::ostream& stream, const Opening& c)
{
    return stream << c.hz;
}

class EditBoxOpening
    : public EditBoxTest
    , public ::testing::WithParamInterface<Opening>
{
};

// One typing case: the keys sent before return, and the resulting position on the parameter's 0 to
// 1 range.
struct Typed
{
    const char* keys;
    double normalised;
};

// The quotes keep entries such as a lone minus or point readable in the failure output.
std::ostream& operator<< (std::ostream& stream, const Typed& c)
{
    return stream << "\"" << c.keys << "\"";
}

class EditBoxTyping
    : public EditBoxTest
    , public ::testing::WithParamInterface<Typed>
{
};

// One filter case: the keys sent and what is left of them in the editor.
struct Refused
{
    const char* keys;
    const char* text;
};

std::ostream& operator<< (std::ostream& stream, const Refused& c)
{
    return stream << "\"" << c.keys << "\"";
}

class EditBoxFilter
    : public EditBoxTest
    , public ::testing::WithParamInterface<Refused>
{
};
} // namespace

TEST_P (EditBoxText, ShowsTheParameterTextFollowedByTheSuffix)
{
    const auto shown = GetParam();
    parameters().setValue ("START_ID", shown.hz);
    startBox.customLookAndFeel.appendSuffix = shown.appendSuffix;

    for (const float scale : { 1.0f, 2.0f })
    {
        // The reference holds nothing but the text, on the same bounds and at the same scale, so a
        // count of 0 also proves that the box draws no background or frame.
        const auto picture = renderComponent (startBox, scale);
        const auto expected = renderText (startBox.getLocalBounds(),
                                          scale,
                                          shown.text,
                                          testFont (15.0f),
                                          startColour,
                                          startBox.getLocalBounds().toFloat(),
                                          juce::Justification::centred,
                                          false);
        EXPECT_EQ (countDifferentPixels (picture, expected, picture.getBounds()), 0) << shown.text << " at " << scale;
        // Two blank pictures would also differ in 0 pixels; this makes sure that text was really
        // drawn.
        EXPECT_GT (maximumAlpha (picture, scale, startBox.getLocalBounds().toFloat()), 200);
    }
}

// The parameter's own text conversion, then "hz" from the slider; with appendSuffix left on the
// suffix comes twice.
INSTANTIATE_TEST_SUITE_P (StartBox,
                          EditBoxText,
                          ::testing::Values (Shown { 160.0f, false, "160hz" },
                                             Shown { 2500.0f, false, "2.5khz" },
                                             Shown { 999.6f, false, "1000hz" },
                                             Shown { 12000.0f, false, "12.0khz" },
                                             Shown { 160.0f, true, "160hzhz" }));

TEST_F (EditBoxTest, TextIsInvisibleUntilItsColourIsSet)
{
    // Built without configure(), because that would set the text colour whose absence is tested
    // here.
    OrvaneEditBoxControl box (state(), "END_ID");
    box.setBounds (0, 0, 40, 22);
    EXPECT_EQ (maximumAlpha (renderComponent (box, 1.0f), 1.0f, { 0.0f, 0.0f, 40.0f, 22.0f }), 0);

    box.setTextColour (endColour);
    EXPECT_GT (maximumAlpha (renderComponent (box, 1.0f), 1.0f, { 0.0f, 0.0f, 40.0f, 22.0f }), 200);
}

TEST_F (EditBoxTest, IsBoundToItsParameterAndCachesItsDrawing)
{
    EXPECT_EQ (startBox.getValue(), plain ("START_ID"));
    EXPECT_EQ (startBox.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_NE (startBox.getCachedComponentImage(), nullptr) << "buffered to an image";
    EXPECT_EQ (&startBox.getLookAndFeel(), &startBox.customLookAndFeel);
    // One unit further left and one unit lower in height than the box's own 40 by 22 area.
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (-1, 0, 40, 21));
    EXPECT_FALSE (isEditing());

    parameters().setValue ("START_ID", 5000.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (startBox.getValue()), plain ("START_ID")) << "automation reaches the box";
}

TEST_P (EditBoxOpening, DoubleClickOpensTheEditorWithTheIntegerPartSelected)
{
    const auto opening = GetParam();
    parameters().setValue ("START_ID", opening.hz);
    // Drops what setting the value may have logged, so the count at the end covers the double
    // click alone.
    host.clear();

    openEditor();

    ASSERT_TRUE (isEditing());
    EXPECT_EQ (editor().getText(), opening.text);
    EXPECT_TRUE (editor().hasKeyboardFocus (false));
    // With everything selected, the first typed key replaces the number instead of adding to it.
    EXPECT_EQ (editor().getHighlightedRegion(), juce::Range<int> (0, editor().getTotalNumChars())) << "all selected";
    EXPECT_FALSE (startBox.customLookAndFeel.showValueText);
    EXPECT_EQ (host.notifications ("START_ID"), 0) << "opening changes nothing; the slider's own reset does not run";
}

// The value's integer part, after the value's single-precision noise: 1000 Hz is stored as
// 999.99988 and 2500 Hz as 2499.9995.
INSTANTIATE_TEST_SUITE_P (StartBox,
                          EditBoxOpening,
                          ::testing::Values (Opening { 160.0f, "160" },
                                             Opening { 999.99f, "999" },
                                             Opening { 1000.0f, "1000" },
                                             Opening { 2500.0f, "2500" },
                                             Opening { 1234.56f, "1234" },
                                             Opening { 19999.5f, "19999" },
                                             Opening { 20000.0f, "20000" },
                                             Opening { 20.0f, "20" }));

TEST_F (EditBoxTest, OpeningAndLeavingWithoutTypingKeepsTheValue)
{
    // With 2500 Hz stored as 2499.9995, writing back the shown 2500 would alter the stored number
    // slightly. Leaving an untouched editor must therefore not commit its text.
    for (const float hz : { 2500.0f, 1000.0f, 4000.0f, 160.0f })
    {
        parameters().setValue ("START_ID", hz);
        const float before = normalised ("START_ID");

        // Repeated rounds would let even a tiny change per opening add up.
        for (int round = 0; round < 3; ++round)
        {
            openEditor();
            // Moving the focus to the window is what closes the editor here; the dispatch then
            // lets queued messages finish before the next round opens it again.
            window.grabKeyboardFocus();
            dispatchPendingMessages();
        }

        // Compared exactly, since a tolerance would hide the small rewrite this test looks for.
        EXPECT_EQ (normalised ("START_ID"), before) << hz;
    }
}

TEST_P (EditBoxTyping, CommitsTheTypedNumberOnItsRangeWithHostNotification)
{
    const auto typed = GetParam();
    // 5000 Hz lies at log (250) / log (1000), about 0.799. No row expects that, so an entry that
    // is never committed fails in every row.
    parameters().setValue ("START_ID", 5000.0f);
    host.clear();

    openEditor();
    host.clear(); // each press of the double click is an empty gesture of the framework's slider
    typeAndReturn (typed.keys);

    EXPECT_NEAR (normalised ("START_ID"), typed.normalised, 1.0e-6);
    // The host must be told the limited value too: 25000 arrives as 1.0, not as something above
    // the range.
    EXPECT_NEAR (host.lastValue ("START_ID"), typed.normalised, 1.0e-6);
    EXPECT_EQ (host.gestures ("START_ID"), "") << "a typed value is not a gesture";
    EXPECT_FALSE (isEditing());
    EXPECT_TRUE (startBox.customLookAndFeel.showValueText);
}

// log2 (v / 20) / log2 (1000), limited to 0 to 1; a negative entry, whose logarithm is not a
// number, and text that is no number give the bottom.
INSTANTIATE_TEST_SUITE_P (StartBox,
                          EditBoxTyping,
                          ::testing::Values (Typed { "1000", 0.56632334 },
                                             Typed { "200", 1.0 / 3.0 },
                                             Typed { "25000", 1.0 },
                                             Typed { "20000", 1.0 },
                                             Typed { "10", 0.0 },
                                             Typed { "0", 0.0 },
                                             Typed { "-", 0.0 },
                                             Typed { ".", 0.0 },
                                             Typed { "-5", 0.0 },
                                             Typed { "20", 0.0 },
                                             Typed { "160", 0.30103 }));

TEST_F (EditBoxTest, ReturnCommitsTwiceAndTheSecondChangesNothing)
{
    openEditor();
    // Cleared after the opening, so that only the commits caused by return are counted.
    host.clear();
    typeAndReturn ("1000");

    // Return commits; hiding the focused editor hands the focus to the box, and the editor's
    // focus-lost notification commits the same text again.
    EXPECT_EQ (host.notifications ("START_ID"), 2);
    EXPECT_EQ (host.events().front().value, host.events().back().value);
    EXPECT_EQ (treeChanges.changes ("START_ID"), 1) << "the engine hears of one change";
    EXPECT_TRUE (startBox.hasKeyboardFocus (false));

    dispatchPendingMessages();
    EXPECT_EQ (host.notifications ("START_ID"), 2) << "and nothing after that";
}

TEST_F (EditBoxTest, EscapeKeepsTheEditorOpenUntilTheFocusGoesElsewhere)
{
    const float before = normalised ("START_ID");
    openEditor();
    host.clear();
    // The opening selected the old number, so these digits replace it.
    window.type ("500");
    window.pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    dispatchPendingMessages();

    EXPECT_TRUE (isEditing());
    EXPECT_EQ (editor().getText(), "500");
    // The typed 500 is still only text: neither typing nor escape has written to the parameter.
    EXPECT_EQ (normalised ("START_ID"), before);

    window.grabKeyboardFocus();
    dispatchPendingMessages();

    EXPECT_FALSE (isEditing());
    EXPECT_NEAR (plain ("START_ID"), 500.0f, 0.01f);
    EXPECT_EQ (host.notifications ("START_ID"), 1) << "the hidden editor had lost the focus already";
}

// The limit of six counts the sign and the point, so "-.0987654321" stops at "-.0987". A refused
// letter does not end the entry: in "12a3" the 3 still arrives. Typing "hz" over the selected
// number leaves the editor empty, so refused keys do not bring the old number back.
TEST_P (EditBoxFilter, RefusesCharactersBeyondSixAndOutsideTheNumberCharacters)
{
    const auto refused = GetParam();
    openEditor();
    window.type (refused.keys);
    EXPECT_EQ (editor().getText(), refused.text);
}

INSTANTIATE_TEST_SUITE_P (StartBox,
                          EditBoxFilter,
                          ::testing::Values (Refused { "1234567", "123456" },
                                             Refused { "12a3", "123" },
                                             Refused { "2.5k", "2.5" },
                                             Refused { "+440", "440" },
                                             Refused { "-.0987654321", "-.0987" },
                                             Refused { "hz", "" }));

TEST_F (EditBoxTest, DisabledBoxOrBoxInADisabledParentIgnoresTheDoubleClick)
{
    startBox.setEnabled (false);
    openEditor();
    EXPECT_FALSE (isEditing());

    startBox.setEnabled (true);
    // A component counts as disabled when a parent is, although the box itself has just been
    // enabled again.
    window.setEnabled (false);
    openEditor();
    EXPECT_FALSE (isEditing());
    // A refused opening must not hide the value text, or the box would show neither text nor
    // editor.
    EXPECT_TRUE (startBox.customLookAndFeel.showValueText);

    // With both enabled, the same double click opens the editor, which shows that the refusals
    // above came from the disabled state and not from a missed click.
    window.setEnabled (true);
    openEditor();
    EXPECT_TRUE (isEditing());
}

TEST_F (EditBoxTest, UpwardDragOf56UnitsFromTheMiddleReachesTheTop)
{
    // From 0.5, 28 units up give 0.5 + 28 / 112 = 0.75 and 28 down give 0.25. 56 reach exactly 1,
    // and 80 would give about 1.21 but stop at 1.
    for (const float up : { 28.0f, 56.0f, 80.0f, -28.0f })
    {
        parameters().setValueNormalised ("START_ID", 0.5f);
        host.clear();

        MouseDriver mouse (startBox);
        mouse.press ({ 20.0f, 11.0f });
        // Component y grows downwards, so moving up subtracts. At 80 units the pointer is far
        // above the box, and the drag must go on there.
        mouse.drag ({ 20.0f, 11.0f - up });
        mouse.release ({ 20.0f, 11.0f - up });

        EXPECT_NEAR (normalised ("START_ID"), juce::jlimit (0.0f, 1.0f, 0.5f + up / 112.0f), 1.0e-5f) << up;
        EXPECT_EQ (host.gestures ("START_ID"), "BE") << "the attachment wraps the drag in one gesture";
    }
}

TEST_F (EditBoxTest, AltClickReturnsToTheDefault)
{
    // Any value away from the default of 160 Hz would do; otherwise the click would have nothing
    // to change.
    parameters().setValue ("START_ID", 3000.0f);
    MouseDriver (startBox).click ({ 20.0f, 11.0f }, leftButton (juce::ModifierKeys::altModifier));
    EXPECT_NEAR (plain ("START_ID"), 160.0f, 0.01f);
}

TEST_F (EditBoxTest, CaretIsWhite)
{
    openEditor();
    auto* caret = findChild<juce::CaretComponent> (editor());
    ASSERT_NE (caret, nullptr);
    EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId), juce::Colours::white);
}

TEST_F (EditBoxTest, MatchesItsPictureForStartAndEnd)
{
    OrvaneEditBoxControl endBox (state(), "END_ID");
    configure (endBox, endColour);

    Backdrop backdrop (juce::Colour (0xFF1D1A36));
    backdrop.setBounds (0, 0, 100, 22);
    // Adding the box here takes it out of the fixture's window, since a component has one parent
    // at a time. The backdrop is a local and goes away before the fixture's box does.
    backdrop.addAndMakeVisible (startBox);
    backdrop.addAndMakeVisible (endBox);
    startBox.setBounds (5, 0, 40, 22);
    endBox.setBounds (55, 0, 40, 22);

    EXPECT_TRUE (matchesGolden (renderComponent (backdrop, 1.0f), "edit-boxes-1x"));
    EXPECT_TRUE (matchesGolden (renderComponent (backdrop, 2.0f), "edit-boxes-2x"));
}
