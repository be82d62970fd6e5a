#include "BinaryData.h"
#include "OrvaneResourceLoading.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The editor's texts in the embedded cuts, at the heights the controls give them and laid out by
// JUCE as the controls draw them, fit their places in the editor's layout: no character is cut off
// or replaced by an ellipsis, and no ink reaches past an edge that clips it or into the bar.
namespace
{
struct Cut
{
    const char* data;
    int size;
};

const Cut smallCut { BinaryData::small_ttf, BinaryData::small_ttfSize };
const Cut bookCut { BinaryData::book_ttf, BinaryData::book_ttfSize };
const Cut lightCut { BinaryData::light_ttf, BinaryData::light_ttfSize };

juce::Font fontOf (const Cut& cut, float height)
{
    return orvane::createFont (cut.data, cut.size).withHeight (height);
}

/** The glyphs of one line as juce::Graphics::drawText places them in an area. */
juce::GlyphArrangement layOutAsDrawText (const juce::Font& font,
                                         const juce::String& text,
                                         juce::Rectangle<float> area,
                                         juce::Justification justification,
                                         bool useEllipsis)
{
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), useEllipsis);
    glyphs.justifyGlyphs (
        0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification);
    return glyphs;
}

juce::String charactersOf (const juce::GlyphArrangement& glyphs)
{
    juce::String characters;
    for (const auto& glyph : glyphs)
        characters += juce::String::charToString (glyph.getCharacter());
    return characters;
}

juce::Rectangle<float> inkOf (const juce::GlyphArrangement& glyphs)
{
    juce::Path outline;
    glyphs.createPath (outline);
    return outline.getBounds();
}

// A value bar is 70 by 50; its bar runs from y 20.5 to 29.5. The title is drawn from 3 units
// above the bar's top edge, where the component clips; the value text in (1, 30, 70, 21.75).
const juce::Rectangle<float> aboveTheBar { 0.0f, 0.0f, 70.0f, 20.5f };
const juce::Rectangle<float> belowTheBar { 0.0f, 29.5f, 70.0f, 20.5f };
const juce::Rectangle<float> titleArea { 0.0f, -3.0f, 70.0f, 50.0f };
const juce::Rectangle<float> valueArea { 1.0f, 30.0f, 70.0f, 21.75f };
const juce::Rectangle<float> editBox { 0.0f, 0.0f, 40.0f, 22.0f };

struct DrawnText
{
    const char* text;
    Cut cut;
    float height;
    juce::Rectangle<float> area;
    juce::Justification justification;
    bool useEllipsis;
    juce::Rectangle<float> room; // where the ink must stay
};

const DrawnText drawnTexts[] = {
    // The value bars' titles, light cut at 17.
    { "input", lightCut, 17.0f, titleArea, juce::Justification::centredTop, true, aboveTheBar },
    { "resonance", lightCut, 17.0f, titleArea, juce::Justification::centredTop, true, aboveTheBar },
    { "output", lightCut, 17.0f, titleArea, juce::Justification::centredTop, true, aboveTheBar },
    { "attack", lightCut, 17.0f, titleArea, juce::Justification::centredTop, true, aboveTheBar },
    { "bias", lightCut, 17.0f, titleArea, juce::Justification::centredTop, true, aboveTheBar },
    { "release", lightCut, 17.0f, titleArea, juce::Justification::centredTop, true, aboveTheBar },
    // The value texts at the ends of their ranges, small cut at 17; the suffixes begin with a
    // space of their own, so number and unit stand two spaces apart.
    { "-48.0  db", smallCut, 17.0f, valueArea, juce::Justification::centredBottom, true, belowTheBar },
    { "48.0  db", smallCut, 17.0f, valueArea, juce::Justification::centredBottom, true, belowTheBar },
    { "24.0  db", smallCut, 17.0f, valueArea, juce::Justification::centredBottom, true, belowTheBar },
    { "-100  %", smallCut, 17.0f, valueArea, juce::Justification::centredBottom, true, belowTheBar },
    { "100  %", smallCut, 17.0f, valueArea, juce::Justification::centredBottom, true, belowTheBar },
    // The START and END boxes' widest texts, small cut at 15, centred without an ellipsis.
    { "20.0khz", smallCut, 15.0f, editBox, juce::Justification::centred, false, editBox },
    { "5.0khz", smallCut, 15.0f, editBox, juce::Justification::centred, false, editBox },
    { "160hz", smallCut, 15.0f, editBox, juce::Justification::centred, false, editBox },
    { "400hz", smallCut, 15.0f, editBox, juce::Justification::centred, false, editBox },
};
} // namespace

TEST (EditorTexts, FitTheirPlacesInTheEmbeddedCuts)
{
    for (const auto& drawn : drawnTexts)
    {
        SCOPED_TRACE (drawn.text);
        const auto font = fontOf (drawn.cut, drawn.height);
        const auto glyphs = layOutAsDrawText (font, drawn.text, drawn.area, drawn.justification, drawn.useEllipsis);

        EXPECT_EQ (charactersOf (glyphs), juce::String (drawn.text));
        EXPECT_LE (font.getStringWidthFloat (drawn.text), drawn.area.getWidth() + 1.0f);

        const auto ink = inkOf (glyphs);
        EXPECT_GE (ink.getX(), drawn.room.getX());
        EXPECT_GE (ink.getY(), drawn.room.getY());
        EXPECT_LE (ink.getRight(), drawn.room.getRight());
        EXPECT_LE (ink.getBottom(), drawn.room.getBottom());
    }
}

// "START:" and "END:" are labels at (5, 45) and (85, 45), book cut at 10, whose text the label
// draws inside its own border; the boxes at x 32 and 107 centre their text. Each caption ends
// before even the widest value text of its box begins.
TEST (EditorTexts, CaptionsEndBeforeTheirBoxesText)
{
    struct Caption
    {
        const char* text;
        juce::Rectangle<int> bounds;
        juce::Rectangle<float> box;
    };

    for (const auto& caption : { Caption { "START:", { 5, 45, 40, 22 }, { 32.0f, 44.0f, 40.0f, 22.0f } },
                                 Caption { "END:", { 85, 45, 40, 22 }, { 107.0f, 44.0f, 40.0f, 22.0f } } })
    {
        SCOPED_TRACE (caption.text);
        juce::Label label;
        label.setText (caption.text, juce::dontSendNotification);
        label.setFont (fontOf (bookCut, 10.0f));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setBounds (caption.bounds);

        // As juce::LookAndFeel_V2::drawLabel fits the text into the area inside the border.
        const auto font = label.getLookAndFeel().getLabelFont (label);
        const auto textArea = label.getLookAndFeel().getLabelBorderSize (label).subtractedFrom (label.getBounds());
        juce::GlyphArrangement captionGlyphs;
        captionGlyphs.addFittedText (
            font,
            label.getText(),
            static_cast<float> (textArea.getX()),
            static_cast<float> (textArea.getY()),
            static_cast<float> (textArea.getWidth()),
            static_cast<float> (textArea.getHeight()),
            label.getJustificationType(),
            juce::jmax (1, static_cast<int> (static_cast<float> (textArea.getHeight()) / font.getHeight())),
            label.getMinimumHorizontalScale());
        EXPECT_EQ (charactersOf (captionGlyphs), juce::String (caption.text));
        EXPECT_LE (font.getStringWidthFloat (caption.text), static_cast<float> (textArea.getWidth()));

        const auto widest =
            layOutAsDrawText (fontOf (smallCut, 15.0f), "20.0khz", caption.box, juce::Justification::centred, false);
        EXPECT_LT (inkOf (captionGlyphs).getRight(), inkOf (widest).getX());
    }
}
