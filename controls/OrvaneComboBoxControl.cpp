/*
 * Draws a parameter-bound combo box and its popup through a look-and-feel object that each box
 * owns. The box's pointer handlers and setFont store the hover flag and the font in that object,
 * and its drawing and layout methods read them the next time the framework calls them. Because
 * this state belongs to one box, an instance cannot be shared between boxes without their hover
 * bands and fonts getting mixed.
 */
#include "OrvaneComboBoxControl.h"

#include "BinaryData.h"
#include "OrvaneResourceLoading.h"

namespace
{
const juce::Colour textColour { 0xFFDCEDFF };
const juce::Colour popupBackgroundColour { 0xFF0F0C44 };
const juce::Colour bandColour { 0xFF4E4886 };
} // namespace

OrvaneComboBoxControl::OrvaneLookAndFeel::OrvaneLookAndFeel()
{
    // The framework reads these for the popup window itself (its opacity, for one).
    setColour (juce::PopupMenu::textColourId, textColour);
    // These two greys are not what the user sees: drawPopupMenuBackground and drawPopupMenuItem
    // paint with the constants above instead.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFFF5F5F5));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF808080));

    dropDownIcon = orvane::createIcon (BinaryData::iconDropDown_svg);

    // Without a drawable the box still works, as drawComboBox tests the pointer again and leaves
    // the chevron out.
    if (dropDownIcon != nullptr)
        dropDownIcon->replaceColour (juce::Colours::black, textColour);
}

void OrvaneComboBoxControl::OrvaneLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (popupBackgroundColour);
    g.fillRect (0, 0, width, height);
}

void OrvaneComboBoxControl::OrvaneLookAndFeel::drawPopupMenuItem (juce::Graphics& g,
                                                                  const juce::Rectangle<int>& area,
                                                                  bool,
                                                                  bool,
                                                                  bool isHighlighted,
                                                                  bool,
                                                                  bool,
                                                                  const juce::String& text,
                                                                  const juce::String&,
                                                                  const juce::Drawable*,
                                                                  const juce::Colour*)
{
    // No tick, arrow, shortcut or separator: only the band and the centred text.
    if (isHighlighted)
    {
        g.setColour (bandColour);
        g.fillRect (area);
    }

    g.setFont (getPopupMenuFont());
    g.setColour (textColour);
    // The final false turns ellipses off, so text too wide for the item is not shortened with
    // dots.
    g.drawText (text, area.toFloat(), juce::Justification::centred, false);
}

juce::Font OrvaneComboBoxControl::OrvaneLookAndFeel::getPopupMenuFont()
{
    return font;
}

// Paints the band and the chevron but not the chosen text, which the combo box's own label draws
// where positionComboBoxText puts it. The button rectangle passed in is ignored.
void OrvaneComboBoxControl::OrvaneLookAndFeel::drawComboBox (
    juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    if (hovered)
    {
        g.setColour (bandColour);
        // The band starts 3 units down; the clamp keeps its height from going negative in a very
        // low box.
        g.fillRect (0, 3, width, std::max (height - 3, 0));
    }

    if (dropDownIcon != nullptr)
    {
        const auto boxWidth = static_cast<float> (box.getWidth());
        const auto boxHeight = static_cast<float> (box.getHeight());
        // The chevron's square follows the box's height. A 100 by 30 box gives a side of 8 at x =
        // 83, y = 13, which leaves 9 units free at the right and at the bottom. At a height of 22
        // or less the side is 0.
        const float side = std::max (boxHeight - 22.0f, 0.0f);
        dropDownIcon->drawWithin (g,
                                  juce::Rectangle<float> (boxWidth - boxHeight + 13.0f, 13.0f, side, side),
                                  juce::RectanglePlacement::centred,
                                  1.0f);
    }
}

juce::Font OrvaneComboBoxControl::OrvaneLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return font;
}

void OrvaneComboBoxControl::OrvaneLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int width = box.getWidth();
    const int height = box.getHeight();
    // A 100 by 30 box gives a label 90 wide and 26 high at (2, 4), so the label reaches under the
    // chevron, which starts at x = 83.
    label.setBounds (2, 4, width - height / 2 + 5, height - 4);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (getComboBoxFont (box));
}

OrvaneComboBoxControl::OrvaneComboBoxControl (juce::AudioProcessorValueTreeState& state,
                                              const juce::String& parameterIdToUse)
    : juce::ComboBox (juce::String()), valueTreeState (state), parameterID (parameterIdToUse)
{
    // The attachment selects the parameter's item at once: none yet, as the box has no items.
    if (valueTreeState.getParameter (parameterID) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            valueTreeState, parameterID, *this);

    setLookAndFeel (&customLookAndFeel);
    // A colour set on the component itself takes precedence over the look-and-feel's.
    setColour (juce::ComboBox::textColourId, textColour);
}

OrvaneComboBoxControl::~OrvaneComboBoxControl()
{
    // Off the look-and-feel before it goes: the members die after this body.
    setLookAndFeel (nullptr);
}

void OrvaneComboBoxControl::setFont (juce::Font newFont, int height)
{
    customLookAndFeel.font = newFont.withHeight (static_cast<float> (height));
}

void OrvaneComboBoxControl::mouseEnter (const juce::MouseEvent&)
{
    customLookAndFeel.hovered = true;
    repaint();
}

void OrvaneComboBoxControl::mouseExit (const juce::MouseEvent&)
{
    customLookAndFeel.hovered = false;
    repaint();
}

void OrvaneComboBoxControl::mouseDown (const juce::MouseEvent& event)
{
    // The base class handles the press and opens the popup. The flag is cleared afterwards so that
    // the band does not stay under the open list; the next mouseEnter brings it back.
    juce::ComboBox::mouseDown (event);
    customLookAndFeel.hovered = false;
    repaint();
}
