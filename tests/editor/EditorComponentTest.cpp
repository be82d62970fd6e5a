#include "BinaryData.h"
#include "HeadlessWindow.h"
#include "KestruneEditorComponent.h"
#include "MessageLoop.h"
#include "MouseDriver.h"
#include "PresetTestFixture.h"
#include "Template01AudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

// The main component as the host's editor shows it: what lies where and above what, where a
// click lands, what the choice boxes open with and what the preset bar does with real files.

using kestrune::test::MouseDriver;

namespace
{
template <typename Control>
bool isA (juce::Component* child)
{
    return dynamic_cast<Control*> (child) != nullptr;
}

/** One child of the main component. */
struct ChildCase
{
    const char* name;
    int stackingPosition; // 1 is the lowest
    juce::Rectangle<int> bounds;
    std::function<bool (juce::Component*)> hasType;
    bool bufferedToImage;
};

const ChildCase childCases[] = {
    { "previousButton", 2, { 8, 415, 15, 15 }, isA<OrvanePresetButton>, false },
    { "nextButton", 3, { 24, 415, 15, 15 }, isA<OrvanePresetButton>, false },
    { "presetLabel", 1, { 54, 408, 312, 27 }, isA<OrvanePresetLabel>, false },
    { "loadButton", 4, { 372, 415, 15, 15 }, isA<OrvanePresetButton>, false },
    { "saveButton", 5, { 397, 414, 15, 15 }, isA<OrvanePresetButton>, false },
    { "spectrum", 6, { 10, 72, 383, 150 }, isA<OrvaneSpectrum>, false },
    { "curve", 7, { 9, 72, 386, 150 }, isA<OrvaneCurve>, false },
    { "rangeControl", 8, { 5, 136, 394, 22 }, isA<OrvaneSlider>, false },
    { "startCaption", 11, { 5, 45, 40, 22 }, isA<juce::Label>, false },
    // The edit boxes buffer themselves.
    { "startBox", 9, { 32, 44, 40, 22 }, isA<OrvaneEditBoxControl>, true },
    { "lockToggle", 13, { 68, 47, 16, 16 }, isA<OrvaneToggleButtonControl3>, true },
    { "endCaption", 12, { 85, 45, 40, 22 }, isA<juce::Label>, false },
    { "endBox", 10, { 107, 44, 40, 22 }, isA<OrvaneEditBoxControl>, true },
    { "sidechainToggle", 20, { 0, 227, 103, 30 }, isA<OrvaneToggleButtonControl2>, true },
    { "typeBox", 21, { 106, 226, 103, 30 }, isA<OrvaneComboBoxControl>, true },
    { "slopeBox", 22, { 210, 226, 104, 30 }, isA<OrvaneComboBoxControl>, true },
    { "flipToggle", 23, { 309, 227, 103, 30 }, isA<OrvaneToggleButtonControl2>, true },
    { "inputBar", 14, { 45, 277, 70, 50 }, isA<OrvaneRotaryControlStraight>, false },
    { "resonanceBar", 15, { 175, 277, 70, 50 }, isA<OrvaneRotaryControlStraight>, false },
    { "outputBar", 16, { 307, 277, 70, 50 }, isA<OrvaneRotaryControlStraight>, false },
    { "attackBar", 17, { 45, 347, 70, 50 }, isA<OrvaneRotaryControlStraight>, false },
    { "biasBar", 18, { 175, 347, 70, 50 }, isA<OrvaneRotaryControlStraight>, false },
    { "releaseBar", 19, { 307, 347, 70, 50 }, isA<OrvaneRotaryControlStraight>, false },
};

int stackingPositionOf (const char* name)
{
    for (const auto& c : childCases)
        if (juce::String (c.name) == name)
            return c.stackingPosition;

    ADD_FAILURE() << "no child " << name;
    return 0;
}

/** A processor, a temporary preset folder with dialogs the test closes, and the main component
    over them, inside a window-less parent as the editor holds it. */
class EditorComponent : public PresetTest
{
protected:
    std::unique_ptr<KestruneEditorComponent> makeComponent()
    {
        auto component = std::make_unique<KestruneEditorComponent> (
            processor, KestruneEditorComponent::PresetSource { folder.path(), dialogs.factory() });
        component->setVisible (true); // as in the editor; hit-testing skips hidden components
        return component;
    }

    static juce::Component* child (juce::Component& component, const char* name)
    {
        return component.getChildComponent (stackingPositionOf (name) - 1);
    }

    template <typename Control>
    static Control& childAs (juce::Component& component, const char* name)
    {
        auto* control = dynamic_cast<Control*> (child (component, name));
        EXPECT_NE (control, nullptr) << name;
        return *control;
    }

    static juce::String labelText (juce::Component& component)
    {
        return childAs<OrvanePresetLabel> (component, "presetLabel").getText();
    }

    static void press (juce::Component& component, const char* buttonName)
    {
        MouseDriver mouse (*child (component, buttonName));
        mouse.click ({ 7.0f, 7.0f });
    }

    /** Writes a preset into the folder that sets RESONANCE to the normalised value. */
    std::string writePreset (const std::string& relativePath, float resonance)
    {
        return folder.writeFile (relativePath, presetWithResonance (resonance));
    }
};
} // namespace

TEST_F (EditorComponent, LaysEveryChildOutByTheTableInStackingOrder)
{
    auto component = makeComponent();

    EXPECT_EQ (component->getBounds(), juce::Rectangle<int> (0, 0, 420, 435));
    EXPECT_TRUE (component->getWantsKeyboardFocus());
    ASSERT_EQ (component->getNumChildComponents(), static_cast<int> (std::size (childCases)));

    // Laid out whatever the component's own size.
    component->setSize (1000, 200);

    for (const auto& c : childCases)
    {
        SCOPED_TRACE (c.name);
        auto* control = component->getChildComponent (c.stackingPosition - 1);
        ASSERT_NE (control, nullptr);
        EXPECT_TRUE (c.hasType (control));
        EXPECT_EQ (control->getBounds(), c.bounds);
        EXPECT_TRUE (control->isVisible());
        EXPECT_EQ (control->getCachedComponentImage() != nullptr, c.bufferedToImage);
    }
}

TEST_F (EditorComponent, SetsTheCaptionsTogglesAndChoiceBoxesTexts)
{
    auto component = makeComponent();

    for (const auto& [name, text, colour] :
         { std::tuple { "startCaption", "START:", "FFF8F4FF" }, std::tuple { "endCaption", "END:", "FFFFF2DE" } })
    {
        auto& caption = childAs<juce::Label> (*component, name);
        EXPECT_EQ (caption.getText(), text);
        EXPECT_EQ (caption.getFont().getHeight(), 10.0f);
        EXPECT_EQ (caption.findColour (juce::Label::textColourId), juce::Colour::fromString (colour));
        EXPECT_EQ (caption.getJustificationType(), juce::Justification (juce::Justification::centredLeft));

        bool takesClicks = true;
        bool childrenTakeClicks = true;
        caption.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        EXPECT_FALSE (takesClicks);
        EXPECT_FALSE (childrenTakeClicks);
    }

    EXPECT_EQ (childAs<juce::ToggleButton> (*component, "sidechainToggle").getButtonText(), "SIDE CHAIN");
    EXPECT_EQ (childAs<juce::ToggleButton> (*component, "flipToggle").getButtonText(), "FLIP");

    const auto items = [] (juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int index = 0; index < box.getNumItems(); ++index)
            texts.add (juce::String (box.getItemId (index)) + "=" + box.getItemText (index));
        return texts.joinIntoString (" ");
    };
    EXPECT_EQ (items (childAs<juce::ComboBox> (*component, "typeBox")), "1=LPF 2=HPF");
    EXPECT_EQ (items (childAs<juce::ComboBox> (*component, "slopeBox")), "1=12 db 2=24 db 3=36 db 4=48 db");

    EXPECT_EQ (labelText (*component), "Default");
}

TEST_F (EditorComponent, OpensTheChoiceBoxesOnTheTypeAndSlopeOfTheState)
{
    const struct
    {
        float type;
        float slope;
        const char* typeText;
        const char* slopeText;
    } cases[] = {
        { 1.0f, 3.0f, "HPF", "48 db" },
        { 0.0f, 0.0f, "LPF", "12 db" },
        { 1.0f, 1.0f, "HPF", "24 db" },
        { 0.0f, 2.0f, "LPF", "36 db" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " " + juce::String (c.slope));
        parameters.setValue ("TYPE_ID", c.type);
        parameters.setValue ("SLOPE_ID", c.slope);

        auto component = makeComponent();
        EXPECT_EQ (childAs<juce::ComboBox> (*component, "typeBox").getText(), c.typeText);
        EXPECT_EQ (childAs<juce::ComboBox> (*component, "slopeBox").getText(), c.slopeText);

        // The asynchronous notification of the selection hands the same value back.
        dispatchPendingMessages();
        EXPECT_EQ (plain ("TYPE_ID"), c.type);
        EXPECT_EQ (plain ("SLOPE_ID"), c.slope);
    }
}

// Where the Part's overlaps send a click: to the child that lies above, except through the
// captions, which take none.
TEST_F (EditorComponent, RoutesClicksInTheOverlapsToTheChildAbove)
{
    auto component = makeComponent();

    const struct
    {
        juce::Point<int> at;
        const char* receiver; // nullptr: the component itself
    } cases[] = {
        { { 311, 240 }, "flipToggle" }, // flip over slope, in their five units of overlap
        { { 305, 240 }, "slopeBox" },     { { 69, 55 }, "lockToggle" }, // lock over the start box
        { { 66, 55 }, "startBox" },       { { 38, 55 }, "startBox" },   // through the start caption to its box
        { { 10, 55 }, nullptr },                                        // through the caption to the background
        { { 90, 55 }, nullptr },          { { 115, 55 }, "endBox" },    // through the end caption
        { { 200, 140 }, "rangeControl" },                               // the range control over both displays
        { { 200, 100 }, "curve" },                                      // the curve over the spectrum
        { { 9, 100 }, "curve" },          { { 400, 420 }, "saveButton" }, { { 100, 420 }, "presetLabel" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        auto* hit = component->getComponentAt (c.at);
        auto* expected = c.receiver == nullptr ? component.get() : child (*component, c.receiver);

        // A control's own parts (a box's text, a bar's editor) count as the control.
        while (hit != nullptr && hit != component.get() && hit->getParentComponent() != component.get())
            hit = hit->getParentComponent();

        EXPECT_EQ (hit, expected) << (hit != nullptr ? typeid (*hit).name() : "none");
    }
}

TEST_F (EditorComponent, AClickOnFlipInTheOverlapSwitchesFlipNotTheSlope)
{
    auto component = makeComponent();
    auto* hit = component->getComponentAt (juce::Point<int> (311, 240));
    ASSERT_EQ (hit, child (*component, "flipToggle"));

    MouseDriver mouse (*hit);
    mouse.click (hit->getLocalPoint (component.get(), juce::Point<float> (311.0f, 240.0f)));

    EXPECT_EQ (plain ("FLIP_ID"), 1.0f);
    EXPECT_EQ (plain ("SLOPE_ID"), 0.0f);
}

// The resize corner lies above the main component, and at 1x its square (409, 424, 10, 10)
// covers the save button's lower right (x 409 to 411, y 424 to 428). The framework's corner
// takes clicks only in the triangle towards its outer corner, so in that overlap the save
// button still takes them; the corner takes the rest of its triangle, at every scale.
TEST_F (EditorComponent, TheResizeCornerTakesItsTriangleAndLeavesTheSaveButtonItsClicks)
{
    Template01AudioProcessorEditor editor (processor, { folder.path(), dialogs.factory() });
    editor.setVisible (true);
    auto& component = *editor.getChildComponent (0);
    auto* corner = editor.getChildComponent (1);
    auto* saveButton = child (component, "saveButton");
    ASSERT_EQ (editor.getIndexOfChildComponent (corner), 1);

    for (const auto& [height, scale] : { std::pair { 435, 1 }, std::pair { 870, 2 }, std::pair { 1305, 3 } })
    {
        SCOPED_TRACE (scale);
        editor.setSize (height * 420 / 435, height);
        const auto at = [&] (int x, int y) { return editor.getComponentAt (juce::Point<int> (x, y) * scale); };

        EXPECT_EQ (at (410, 425), saveButton); // inside both squares
        EXPECT_EQ (at (411, 428), saveButton);
        EXPECT_EQ (at (398, 427), saveButton);
        EXPECT_EQ (at (418, 433), corner); // the corner's own triangle
        EXPECT_EQ (at (414, 432), corner);
        EXPECT_EQ (at (418, 427), corner);
    }
}

TEST_F (EditorComponent, PreviousAndNextWithNoPresetChangeNothing)
{
    auto component = makeComponent();
    const auto before = allNormalised();

    for (const auto* button : { "previousButton", "nextButton" })
    {
        press (*component, button);
        EXPECT_EQ (labelText (*component), "Default") << button;
    }

    EXPECT_EQ (allNormalised(), before);
}

TEST_F (EditorComponent, PreviousAndNextStepThroughTheFolderAndShowTheName)
{
    writePreset ("bright.orv", 0.75f);
    auto component = makeComponent();

    press (*component, "nextButton");
    EXPECT_EQ (labelText (*component), "bright");
    EXPECT_FLOAT_EQ (normalised ("RESONANCE_ID"), 0.75f);

    // A preset saved after the editor opened is not in its list yet: a second opening scans again.
    writePreset ("dark.orv", 0.25f);
    component.reset();
    component = makeComponent();
    EXPECT_EQ (labelText (*component), "Default");

    juce::StringArray shown;
    for (int step = 0; step < 2; ++step)
    {
        press (*component, "previousButton");
        shown.add (labelText (*component));
    }
    shown.sort (false);
    EXPECT_EQ (shown.joinIntoString (" "), "bright dark");
}

TEST_F (EditorComponent, TheLabelShowsTheNameOnceAChosenPresetHasLoaded)
{
    const auto path = writePreset ("sub/warm.orv", 0.6f);
    auto component = makeComponent();

    press (*component, "loadButton");
    auto dialog = dialogs.loadDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (labelText (*component), "Default");

    FakeDialogs::close (*dialog, path);
    EXPECT_EQ (labelText (*component), "Default"); // the step runs in a later message call
    dispatchPendingMessages();

    EXPECT_EQ (labelText (*component), "warm");
    EXPECT_FLOAT_EQ (normalised ("RESONANCE_ID"), 0.6f);
}

TEST_F (EditorComponent, TheLabelShowsTheNameOnceAChosenFileIsWrittenAndTheListHasIt)
{
    auto component = makeComponent();
    parameters.setValueNormalised ("RESONANCE_ID", 0.3f);

    press (*component, "saveButton");
    auto dialog = dialogs.saveDialog();
    ASSERT_NE (dialog, nullptr);

    const auto path = folder.pathOf ("mine.orv");
    FakeDialogs::close (*dialog, path);
    dispatchPendingMessages();

    EXPECT_EQ (labelText (*component), "mine");
    ASSERT_TRUE (fileExists (path));
    EXPECT_NE (readBytes (path).find ("RESONANCE_ID\r\n0.3"), std::string::npos);

    // Rescanned after the save: the next step finds the file and loads it back.
    parameters.setValueNormalised ("RESONANCE_ID", 0.9f);
    press (*component, "nextButton");
    EXPECT_EQ (labelText (*component), "mine");
    EXPECT_FLOAT_EQ (normalised ("RESONANCE_ID"), 0.3f);
}

TEST_F (EditorComponent, ACancelledDialogLeavesTheLabel)
{
    writePreset ("bright.orv", 0.75f);
    auto component = makeComponent();
    press (*component, "nextButton");

    for (const auto* button : { "loadButton", "saveButton" })
    {
        press (*component, button);
        auto dialog = juce::String (button) == "loadButton" ? dialogs.loadDialog() : dialogs.saveDialog();
        ASSERT_NE (dialog, nullptr);
        FakeDialogs::close (*dialog, {});
        dispatchPendingMessages();
        EXPECT_EQ (labelText (*component), "bright") << button;
    }
}

// The worst a real dialog could do: report its choice after the editor has closed.
TEST_F (EditorComponent, ADialogClosedAfterTheEditorHasClosedTouchesNothing)
{
    const auto path = writePreset ("warm.orv", 0.6f);

    for (const auto* button : { "loadButton", "saveButton" })
    {
        SCOPED_TRACE (button);
        const auto before = allNormalised();

        auto component = makeComponent();
        press (*component, button);
        auto dialog = juce::String (button) == "loadButton" ? dialogs.loadDialog() : dialogs.saveDialog();
        ASSERT_NE (dialog, nullptr);

        component.reset();
        FakeDialogs::close (*dialog, juce::String (button) == "loadButton" ? path : folder.pathOf ("late.orv"));
        dispatchPendingMessages();

        EXPECT_EQ (allNormalised(), before);
        EXPECT_FALSE (fileExists (folder.pathOf ("late.orv")));
    }
}

// And a step already queued when the editor closes.
TEST_F (EditorComponent, AStepQueuedBeforeTheEditorClosedTouchesNothing)
{
    const auto path = writePreset ("warm.orv", 0.6f);
    const auto before = allNormalised();

    auto component = makeComponent();
    press (*component, "loadButton");
    FakeDialogs::close (*dialogs.loadDialog(), path);
    component.reset();
    dispatchPendingMessages();

    EXPECT_EQ (allNormalised(), before);
}

TEST_F (EditorComponent, EveryOpeningStartsWithDefaultWhateverWasLoaded)
{
    writePreset ("bright.orv", 0.75f);

    {
        Template01AudioProcessorEditor editor (processor, { folder.path(), dialogs.factory() });
        press (*editor.getChildComponent (0), "nextButton");
        EXPECT_EQ (labelText (*editor.getChildComponent (0)), "bright");
    }

    Template01AudioProcessorEditor reopened (processor, { folder.path(), dialogs.factory() });
    EXPECT_EQ (labelText (*reopened.getChildComponent (0)), "Default");
}

// The component's own paint, at every scale the editor gives it, and again after a resize: the
// fill, then the picture centred in 420 by 435, as drawing the picture itself would show it.
TEST_F (EditorComponent, PaintsTheFillAndThenThePictureCentredAtEveryScale)
{
    auto component = makeComponent();
    const auto picture = juce::ImageCache::getFromMemory (BinaryData::bgFull_png, BinaryData::bgFull_pngSize);
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 840, 872));

    const auto paintAt = [] (float scale, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (420 * scale), juce::roundToInt (435 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        return image;
    };

    for (const float scale : { 1.0f, 652.0f / 435.0f, 2.0f, 3.0f, 1.0f })
    {
        SCOPED_TRACE (scale);
        const auto painted = paintAt (scale, [&] (juce::Graphics& g) { component->paint (g); });
        const auto expected =
            paintAt (scale,
                     [&] (juce::Graphics& g)
                     {
                         g.fillAll (juce::Colour (0xFFE8E9EB));
                         g.drawImage (picture, { 0.0f, 0.0f, 420.0f, 435.0f }, juce::RectanglePlacement::centred);
                     });

        int worst = 0;
        for (int y = 0; y < painted.getHeight(); ++y)
            for (int x = 0; x < painted.getWidth(); ++x)
            {
                const auto a = painted.getPixelAt (x, y);
                const auto b = expected.getPixelAt (x, y);
                worst = std::max ({ worst,
                                    std::abs (a.getRed() - b.getRed()),
                                    std::abs (a.getGreen() - b.getGreen()),
                                    std::abs (a.getBlue() - b.getBlue()),
                                    std::abs (a.getAlpha() - b.getAlpha()) });
            }

        // The fill shows in the strip of about 0.48 units at each side.
        EXPECT_EQ (painted.getPixelAt (0, painted.getHeight() / 2), juce::Colour (0xFFE8E9EB));
        EXPECT_LE (worst, 2);
    }
}

// A click on a child that takes no focus (a display, the range control, the preset bar) hands
// the focus to the component, as JUCE passes a click's focus up to the nearest parent that wants
// it: an open value editor of a bar or box loses the focus and commits what was typed.
TEST_F (EditorComponent, AClickOnAChildThatTakesNoFocusCommitsAnOpenValueEditor)
{
    const struct
    {
        const char* control;
        juce::Point<float> doubleClickAt;
        const char* typed;
        const char* clicked;
        const char* id;
        float expected;
    } cases[] = {
        { "resonanceBar", { 35.0f, 40.0f }, "25", "spectrum", "RESONANCE_ID", 25.0f },
        { "releaseBar", { 35.0f, 40.0f }, "80", "presetLabel", "RELEASE_ID", 80.0f },
        { "startBox", { 20.0f, 11.0f }, "1000", "rangeControl", "START_ID", 1000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.control);
        kestrune::test::HeadlessWindow window;
        auto component = makeComponent();
        window.addAndMakeVisible (*component);

        MouseDriver (*child (*component, c.control)).doubleClick (c.doubleClickAt);
        window.type (c.typed);
        EXPECT_NE (plain (c.id), c.expected);

        child (*component, c.clicked)->grabKeyboardFocus();
        dispatchPendingMessages();

        EXPECT_TRUE (component->hasKeyboardFocus (false));
        EXPECT_NEAR (plain (c.id), c.expected, c.expected * 1.0e-4f);
    }
}
