/*
 * Paints one line of text in a fixed colour, using whatever font is set at the time of painting.
 */
#include "OrvanePresetLabel.h"

namespace
{
const juce::Colour textColour { 0xFF0F0C44 };
} // namespace

OrvanePresetLabel::OrvanePresetLabel() = default;

OrvanePresetLabel::~OrvanePresetLabel() = default;

void OrvanePresetLabel::setText (juce::String newText)
{
    text = std::move (newText);
    repaint();
}

void OrvanePresetLabel::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    g.setColour (textColour);
    g.setFont (font);
    // The area loses 2 at the top, so a height of 20 centres the text on 11, not 10; the maximum
    // prevents a negative height.
    g.drawText (text,
                juce::Rectangle<float> (0.0f, 2.0f, width, std::max (height - 2.0f, 0.0f)),
                juce::Justification::centred,
                true);
}

void OrvanePresetLabel::resized() {}
