/*
 * Opens the combo box's popup with a simulated mouse press, then checks how it is drawn and that
 * choosing an item by keyboard reaches the parameter as a single gesture. The fixture puts the box
 * in a desktop window, and both tests get the popup from openPopup, which has to run the pending
 * messages before looking for it.
 */
#include "ControlTestSupport.h"
#include "GoldenImage.h"
#include "MessageLoop.h"
#include "MouseDriver.h"
#include "OrvaneComboBoxControl.h"

using namespace kestrune::test;

namespace
{
// The editor's SLOPE box in a window of its own on the screen.
struct PopupFixture : ProcessorFixture
{
    PopupFixture()
    {
        setUpAsSlopeBox (box, 2);

        window.setOpaque (true);
        window.setBounds (200, 200, 104, 30);
        window.addAndMakeVisible (box);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    // Runs before the members are destroyed, so a popup left open by a test is closed while its
    // box still exists.
    ~PopupFixture() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        dispatchPendingMessages();
    }

    juce::Component* openPopup()
    {
        MouseDriver (box).press ({ 50.0f, 15.0f });
        dispatchPendingMessages();
        // Index 0 is the frontmost modal component; the result is null if nothing opened, hence
        // the assertion in each test.
        return juce::ModalComponentManager::getInstance()->getModalComponent (0);
    }

    OrvaneComboBoxControl box { state(), "SLOPE_ID" };
    juce::Component window;
};
} // namespace

TEST_F (PopupFixture, OpensAtThePressAndDrawsItsItems)
{
    auto* popup = openPopup();
    ASSERT_NE (popup, nullptr);
    EXPECT_TRUE (popup->isOnDesktop());
    // Compares addresses: the popup must use the box's own look-and-feel object, not an equal one.
    EXPECT_EQ (&popup->getLookAndFeel(), &box.customLookAndFeel);

    EXPECT_TRUE (matchesGolden (renderComponent (*popup, 2.0f), "combo-box-popup-window@2x"));
}

TEST_F (PopupFixture, AChoiceInThePopupSetsTheParameterAsOneGesture)
{
    // Listening starts before the popup opens, so a change caused by merely opening it would be
    // counted too.
    GestureCounter counter (parameter ("SLOPE_ID"));
    auto* popup = openPopup();
    ASSERT_NE (popup, nullptr);

    // The selected item is highlighted when the popup opens; two down from "24 db" is "48 db".
    popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    dispatchPendingMessages();

    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (box.getSelectedId(), 4);
    EXPECT_FLOAT_EQ (parameter ("SLOPE_ID").getValue(), 1.0f);
    EXPECT_EQ (counter.begins(), 1);
    EXPECT_EQ (counter.ends(), 1);
    // Two moves of the highlight and one confirmation give one change, so moving alone must not
    // write the parameter.
    EXPECT_EQ (counter.changes(), 1);
    EXPECT_EQ (counter.changesOutsideAGesture(), 0);
}
