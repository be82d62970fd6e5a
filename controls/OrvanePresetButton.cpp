/*
 * Draws one of four icons and runs a callback at a press. Each icon is held twice, in a plain and
 * a hover copy, so the pointer entering or leaving flips a flag and asks for a repaint, and paint
 * picks the copy. The icons are loaded black, so setType has to be called once to give them their
 * colours, even for the type the button starts with.
 */
#include "OrvanePresetButton.h"

#include "BinaryData.h"
#include "OrvaneResourceLoading.h"

namespace
{
const juce::Colour plainColour { 0xFF5F3E28 };
const juce::Colour hoverColour { 0xFFE2E8EA };
constexpr float quarterTurn = 1.5707964f;

void recolour (juce::Drawable* icon, juce::Colour colour)
{
    // createIcon returns null for text it can't parse; such an icon is passed over here and again
    // in paint.
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, colour);
}
} // namespace

OrvanePresetButton::OrvanePresetButton()
    : previousIcon (orvane::createIcon (BinaryData::iconDropDown_svg))
    , nextIcon (orvane::createIcon (BinaryData::iconDropDown_svg))
    , loadIcon (orvane::createIcon (BinaryData::iconSmallLoad_svg))
    , saveIcon (orvane::createIcon (BinaryData::iconSmallSave_svg))
    , previousHoverIcon (orvane::createIcon (BinaryData::iconDropDown_svg))
    , nextHoverIcon (orvane::createIcon (BinaryData::iconDropDown_svg))
    , loadHoverIcon (orvane::createIcon (BinaryData::iconSmallLoad_svg))
    , saveHoverIcon (orvane::createIcon (BinaryData::iconSmallSave_svg))
{
}

OrvanePresetButton::~OrvanePresetButton() = default;

void OrvanePresetButton::setType (int type)
{
    buttonType = type;

    // The type is already stored at this point, so the next paint reaches its default case for a
    // value such as 4.
    if (type < previousPreset || type > savePreset)
        return;

    for (auto* icon : { previousIcon.get(), nextIcon.get(), loadIcon.get(), saveIcon.get() })
        recolour (icon, plainColour);

    for (auto* icon : { previousHoverIcon.get(), nextHoverIcon.get(), loadHoverIcon.get(), saveHoverIcon.get() })
        recolour (icon, hoverColour);

    repaint();
}

void OrvanePresetButton::mouseEnter (const juce::MouseEvent&)
{
    isMouseOver = true;
    repaint();
}

void OrvanePresetButton::mouseExit (const juce::MouseEvent&)
{
    isMouseOver = false;
    repaint();
}

void OrvanePresetButton::mouseDown (const juce::MouseEvent&)
{
    // Any button, at the press: a double click is two presses and runs the action twice.
    if (onClick)
        onClick();
}

void OrvanePresetButton::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    juce::Drawable* icon = nullptr;
    juce::Rectangle<float> box;

    switch (buttonType)
    {
        case previousPreset:
        case nextPreset:
        {
            icon = buttonType == previousPreset ? (isMouseOver ? previousHoverIcon : previousIcon).get()
                                                : (isMouseOver ? nextHoverIcon : nextIcon).get();
            // A 9 by 9 box in the middle: a button 24 wide puts its left edge at (24 - 9) / 2 =
            // 7.5.
            box = { (width - 9.0f) * 0.5f, (height - 9.0f) * 0.5f, 9.0f, 9.0f };

            // The downward chevron turned about the box's centre: left for previous, right for next.
            const float angle = buttonType == previousPreset ? quarterTurn : -quarterTurn;
            // It must come before drawWithin, as it affects what is drawn after it. With y growing
            // downwards a positive angle turns clockwise, so a tip pointing down, (0, 1), goes to
            // (-1, 0), left.
            g.addTransform (juce::AffineTransform::rotation (angle, box.getX() + 4.5f, box.getY() + 4.5f));
            break;
        }
        case loadPreset:
            icon = (isMouseOver ? loadHoverIcon : loadIcon).get();
            // Half a unit left of the centre: a width of 20 gives 4 - 0.5 = 3.5. The save icon is
            // moved half a unit down instead.
            box = { (width - 12.0f) * 0.5f - 0.5f, (height - 12.0f) * 0.5f, 12.0f, 12.0f };
            break;
        case savePreset:
            icon = (isMouseOver ? saveHoverIcon : saveIcon).get();
            box = { (width - 12.0f) * 0.5f, (height - 12.0f) * 0.5f + 0.5f, 12.0f, 12.0f };
            break;
        default: return;
    }

    if (icon != nullptr)
        icon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
}
