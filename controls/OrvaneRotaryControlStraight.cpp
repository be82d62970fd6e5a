/*
 * Draws a titled bar for one parameter and lets its value be dragged or typed. The slider
 * attachment keeps slider and parameter in step, while the look-and-feel member holds the display
 * settings and reads the slider's value at each paint. A double click in the value strip swaps the
 * drawn value for the text editor; return and loss of focus both lead to commit, which sets the
 * parameter and swaps them back. The editor's bounds serve as the strip even while it is hidden,
 * so resized has to run before a double click can find it.
 */
#include "OrvaneRotaryControlStraight.h"

#include "TypedValueEditing.h"

OrvaneRotaryControlStraight::OrvaneLookAndFeel::OrvaneLookAndFeel() = default;

OrvaneRotaryControlStraight::OrvaneLookAndFeel::~OrvaneLookAndFeel() = default;

juce::String OrvaneRotaryControlStraight::OrvaneLookAndFeel::getValueText (juce::Slider& slider, bool withSuffix) const
{
    const double value = slider.getValue();
    // With 2 decimals 3.14159 reads "3.14"; with 0 decimals 2.6 is rounded to "3".
    auto text = decimals > 0 ? juce::String (value, decimals) : juce::String (juce::roundToInt (value));

    if (withSuffix)
        text << " " << slider.getTextValueSuffix();

    return text;
}

void OrvaneRotaryControlStraight::OrvaneLookAndFeel::drawRotarySlider (
    juce::Graphics& g, int x, int y, int width, int height, float sliderPosition, float, float, juce::Slider& slider)
{
    const auto left0 = static_cast<float> (x);
    const auto top0 = static_cast<float> (y);
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    // Exactly at the neutral value, not merely close to it.
    const bool dimmed = dimAtNeutral && slider.getValue() == neutralValue;
    const float alpha = dimmed ? 0.5f : 1.0f;
    const auto outlineColour = dimmed ? juce::Colour (0x80000000) : juce::Colour (0xFF000000);

    g.setColour (textColour.withAlpha (alpha));
    if (showValueText)
    {
        g.setFont (valueFont);
        // The area starts 20 above the bottom and is 21.75 high, so it ends 1.75 below the bottom
        // edge and the text sits that much lower.
        g.drawText (getValueText (slider, true),
                    juce::Rectangle<float> (left0 + 1.0f, top0 + h - 20.0f, w, 21.75f),
                    juce::Justification::centredBottom,
                    true);
    }

    g.setFont (titleFont);
    g.setColour (textColour.withAlpha (dimmed ? 0.65f : 1.0f));
    g.drawText (title, juce::Rectangle<float> (left0, top0 - 3.0f, w, h), juce::Justification::centredTop, true);

    // The bar is inset by 16 at each side: a width of 100 gives a bar of 68, from 16 to 84.
    const float barWidth = w - 32.0f;
    const float left = left0 + 16.0f;
    const float right = left + barWidth;
    const float top = top0 + (h - 9.0f) / 2.0f;
    const float bottom = top + 9.0f;
    // The marker is 1 wide, so its travel is one less than the bar: in a bar from 16 to 84,
    // position 1 puts it at 83 and it ends exactly at 84.
    const float valuePosition = left + (barWidth - 1.0f) * sliderPosition;
    const float fillCentre = left + barWidth / 2.0f;
    // Half a unit left of the fill's centre, so that the 1 wide marker straddles it: 49.5 to 50.5
    // around 50 in a bar from 16 to 84.
    const float centreMarker = left + (barWidth - 1.0f) / 2.0f;

    // A trapezoid: the top edge is 10 shorter than the bottom one, both ends slant.
    juce::Path shape;
    shape.startNewSubPath (left, bottom);
    shape.lineTo (left + 5.0f, top);
    shape.lineTo (right - 5.0f, top);
    shape.lineTo (right, bottom);
    shape.closeSubPath();

    g.setColour (trackColour.withAlpha (alpha));
    g.fillPath (shape);

    {
        // The fills below are plain rectangles; the clip gives them the slanted ends. It is undone
        // at the end of this block, so the outline's outer half is not cut off.
        const juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (shape);

        g.setColour (valueFillColour.withAlpha (alpha));
        // In a bar from 16 to 84, position 0.25 gives 16 + 67 * 0.25 = 32.75, so the fill runs
        // from there to the centre at 50. The two cases keep the rectangle's width from being
        // negative.
        if (bipolar && valuePosition < fillCentre)
            g.fillRect (juce::Rectangle<float> (valuePosition, top, fillCentre - valuePosition, 9.0f));
        else if (bipolar)
            g.fillRect (juce::Rectangle<float> (fillCentre, top, valuePosition - fillCentre, 9.0f));
        else
            g.fillRect (juce::Rectangle<float> (left, top, valuePosition - left, 9.0f));

        g.setColour (outlineColour);
        g.fillRect (juce::Rectangle<float> (valuePosition, top, 1.0f, 9.0f));
        if (bipolar)
            g.fillRect (juce::Rectangle<float> (centreMarker, top, 1.0f, 9.0f));
    }

    g.setColour (outlineColour);
    g.strokePath (shape, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

juce::CaretComponent*
OrvaneRotaryControlStraight::OrvaneLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    return TypedValueEditing::createWhiteCaret (keyFocusOwner);
}

OrvaneRotaryControlStraight::OrvaneRotaryControlStraight (juce::AudioProcessorValueTreeState& state,
                                                          const juce::String& id,
                                                          double neutral)
    : juce::Slider (juce::String()), valueTreeState (state), parameterID (id), attachment (state, parameterID, *this)
{
    setLookAndFeel (&customLookAndFeel);
    // A rotary style, although a bar is drawn: it makes JUCE call drawRotarySlider and take both
    // horizontal and vertical drags.
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setWantsKeyboardFocus (true);

    // A double click, or a single click with alt alone, returns to the default.
    if (auto* parameter = valueTreeState.getParameter (parameterID))
    {
        // The parameter gives its default as a proportion, but the slider works in plain values,
        // hence the conversion: 0.5 in an unskewed range of 0 to 20 becomes 10.
        const float normalisedDefault = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
        setDoubleClickReturnValue (true,
                                   parameter->getNormalisableRange().convertFrom0to1 (normalisedDefault),
                                   juce::ModifierKeys::altModifier);
    }

    // In the bar the editor shows only its white text, caret and selection.
    textEditor.setTextColour (juce::Colours::white);
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00FFFFFF));
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00FFFFFF));
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00FFFFFF));

    addAndMakeVisible (textEditor);
    // Hidden, the editor takes no mouse events, so a double click on the strip reaches the slider.
    textEditor.setVisible (false);
    textEditor.addListener (this);

    customLookAndFeel.neutralValue = neutral;
    customLookAndFeel.dimAtNeutral = true;
}

OrvaneRotaryControlStraight::~OrvaneRotaryControlStraight()
{
    // The look-and-feel is a member and is destroyed before the slider base class, which must not
    // be left pointing to it.
    setLookAndFeel (nullptr);
}

void OrvaneRotaryControlStraight::setLabel (juce::String text)
{
    // No repaint is requested here; the title appears at the next one.
    customLookAndFeel.title = std::move (text);
}

void OrvaneRotaryControlStraight::setValueFont (juce::Font font)
{
    customLookAndFeel.valueFont = font.withHeight (17.0f);
    textEditor.setFont (font.withHeight (17.0f));
}

void OrvaneRotaryControlStraight::setTitleFont (juce::Font font)
{
    customLookAndFeel.titleFont = font.withHeight (17.0f);
}

void OrvaneRotaryControlStraight::mouseDrag (const juce::MouseEvent& e)
{
    // A change of shift ends the running drag and its gesture and starts a new one here, from
    // the current value, so the value goes on from where it was at the new sensitivity.
    if (e.mods.isShiftDown() != shiftDown)
    {
        // The flag outlives a drag, so a new drag whose shift state differs from the last one's
        // also restarts here, at its first event.
        shiftDown = e.mods.isShiftDown();
        juce::Slider::mouseUp (e);
        juce::Slider::mouseDown (e);
    }

    // The distance is the drag in pixels for the whole range, cut to 89 or 897: ten pixels move
    // the value by about 11 per cent of the range, or 1.1 with shift. It is set before the base
    // class handles the drag, so it applies to this event.
    setMouseDragSensitivity (static_cast<int> (shiftDown ? fineDragDistance : normalDragDistance));
    juce::Slider::mouseDrag (e);
}

void OrvaneRotaryControlStraight::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;

    // The hidden editor's bounds are the value strip at the bottom.
    if (!textEditor.getBounds().contains (e.getPosition()))
    {
        // The base class applies the double-click return value set in the constructor.
        juce::Slider::mouseDoubleClick (e);
        return;
    }

    // The editor's background is transparent, so the drawn value would show through behind the
    // typed text.
    customLookAndFeel.showValueText = false;
    repaint();

    // It must be visible before it asks for the keyboard focus, which JUCE gives to showing
    // components.
    textEditor.setVisible (true);
    textEditor.setText (customLookAndFeel.getValueText (*this, false), false);
    // The editor selects all of its text as it takes the focus, so typing replaces the number.
    textEditor.grabKeyboardFocus();
}

void OrvaneRotaryControlStraight::resized()
{
    juce::Slider::resized();

    // At font height 17 and control height 60 the strip starts at 60 - 17 - 1 = 42 and ends 1
    // above the bottom. It is worked out here alone, so a font set later moves it at the next
    // resize.
    const float fontHeight = textEditor.getFont().getHeight();
    textEditor.setBounds (0,
                          static_cast<int> (static_cast<float> (getHeight()) - fontHeight) - 1,
                          getWidth(),
                          juce::jmax (static_cast<int> (fontHeight), 0));
}

void OrvaneRotaryControlStraight::textEditorTextChanged (juce::TextEditor&) {}

void OrvaneRotaryControlStraight::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commit();
}

void OrvaneRotaryControlStraight::textEditorEscapeKeyPressed (juce::TextEditor&) {}

void OrvaneRotaryControlStraight::textEditorFocusLost (juce::TextEditor&)
{
    commit();
}

void OrvaneRotaryControlStraight::commit()
{
    // The slider reads the text as the parameter does, without the suffix.
    if (auto* parameter = valueTreeState.getParameter (parameterID))
        TypedValueEditing::setTypedValue (*parameter, static_cast<float> (getValueFromText (textEditor.getText())));

    // Hiding the editor repaints the strip it covered.
    customLookAndFeel.showValueText = true;
    // This also runs when no parameter was found, so the editor closes in either case.
    textEditor.setVisible (false);
}
