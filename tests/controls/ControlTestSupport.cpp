/*
 * Shared helpers for the control tests: a combo box in a fixed state, checks on colours and text
 * bounds, a stage that paints the background behind a control, and a listener that tallies
 * parameter callbacks. GestureCounter registers on construction and unregisters on destruction, so
 * its parameter must outlive it.
 */
#include "ControlTestSupport.h"

#include "BinaryData.h"
#include "OrvaneComboBoxControl.h"
#include "OrvaneResourceLoading.h"

namespace kestrune::test
{
void setUpAsSlopeBox (OrvaneComboBoxControl& box, int selectedId)
{
    box.setFont (orvane::createFont (BinaryData::small_ttf, BinaryData::small_ttfSize), 15);
    // The items take the IDs 1 to 4, so a selectedId of 3 shows "36 db"; they must be added before
    // one can be selected.
    box.addItemList ({ "12 db", "24 db", "36 db", "48 db" }, 1);
    box.setSelectedId (selectedId, juce::dontSendNotification);
    box.setBounds (0, 0, 104, 30);
    box.setVisible (true);
}

testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto distance = [] (juce::uint8 a, juce::uint8 b)
    { return std::abs (static_cast<int> (a) - static_cast<int> (b)); };
    // The worst channel decides, alpha included: differences of 0, 2, 3 and 1 give 3, which passes
    // a tolerance of 3 but not 2.
    const int worst = std::max ({ distance (actual.getAlpha(), expected.getAlpha()),
                                  distance (actual.getRed(), expected.getRed()),
                                  distance (actual.getGreen(), expected.getGreen()),
                                  distance (actual.getBlue(), expected.getBlue()) });

    if (worst <= tolerance)
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << ", expected "
                                       << expected.toDisplayString (true) << " (tolerance " << tolerance << ")";
}

juce::Rectangle<float> inkOfText (const juce::Font& font, const juce::String& text)
{
    // Bounds come from the glyph outlines, not the advance widths, so ink above the baseline has
    // negative y.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path outlines;
    glyphs.createPath (outlines);
    return outlines.getBounds();
}

OnBackground::OnBackground (juce::Component& control, juce::Point<int> editorPosition)
    : position (editorPosition)
    , background (juce::ImageCache::getFromMemory (BinaryData::bgFull_png, BinaryData::bgFull_pngSize))
{
    setOpaque (true);
    setSize (control.getWidth(), control.getHeight());
    addAndMakeVisible (control);
    control.setTopLeftPosition (0, 0);
}

void OnBackground::paint (juce::Graphics& g)
{
    // The stage is declared opaque, so this fill must cover whatever the picture leaves uncovered
    // or transparent.
    g.fillAll (juce::Colour (0xFFE8E9EB));
    // Shifting the picture by the negated position brings the control's surroundings to the
    // origin: for (210, 226) it is drawn from (-210, -226).
    g.drawImage (
        background,
        juce::Rectangle<float> (static_cast<float> (-position.x), static_cast<float> (-position.y), 420.0f, 435.0f),
        juce::RectanglePlacement::centred);
}

GestureCounter::GestureCounter (juce::AudioProcessorParameter& parameterToWatch) : parameter (parameterToWatch)
{
    parameter.addListener (this);
}

GestureCounter::~GestureCounter()
{
    parameter.removeListener (this);
}

void GestureCounter::parameterValueChanged (int, float)
{
    ++valueChanges;

    // Begins and ends are compared at the moment of the change, so one arriving after the closing
    // callback counts as outside.
    if (!inGesture())
        ++changesOutsideGesture;
}

void GestureCounter::parameterGestureChanged (int, bool gestureIsStarting)
{
    ++(gestureIsStarting ? gestureBegins : gestureEnds);
}
} // namespace kestrune::test
