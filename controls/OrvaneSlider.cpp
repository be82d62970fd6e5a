/*
 * Shows two round handles on one line, each bound to its own parameter. Control runs in a loop
 * through the parameter manager: a drag or double click writes the parameter, and a timer reads
 * both normalised values back and places the handles, so changes made elsewhere show up the same
 * way. A handle uses its owner's size and manager without a null check, so setOwner has to come
 * before any other use; the constructor does this before it starts the timer.
 */
#include "OrvaneSlider.h"

OrvaneSlider::SliderNode::SliderNode() = default;

OrvaneSlider::SliderNode::~SliderNode() = default;

void OrvaneSlider::SliderNode::setOwner (OrvaneSlider* owner, juce::String id)
{
    ownerSlider = owner;
    parameterID = std::move (id);
}

void OrvaneSlider::SliderNode::setValue (double normalisedValue)
{
    const int ownerWidth = ownerSlider->getWidth();
    const int ownerHeight = ownerSlider->getHeight();
    // In an owner 200 by 20 the centre runs from 6 at value 0 to 195 at value 1; 0.5 gives 189 *
    // 0.5 + 6 = 100.5, cut to 100.
    const double position = (ownerWidth - ownerHeight / 2 - 1) * normalisedValue + 1.0 + 0.25 * ownerHeight;
    const int centre = static_cast<int> (position);

    setBounds (centre - getWidth() / 2, getY(), getWidth(), getHeight());
    repaint();
}

void OrvaneSlider::SliderNode::mouseEnter (const juce::MouseEvent&)
{
    isMouseOver = true;
    repaint();
}

void OrvaneSlider::SliderNode::mouseExit (const juce::MouseEvent&)
{
    isMouseOver = false;
    repaint();
}

void OrvaneSlider::SliderNode::mouseDown (const juce::MouseEvent&)
{
    // Drag distances are added to this fixed start, because the timer moves the handle itself
    // during the drag.
    dragStartCentreX = getX() + getWidth() / 2;
}

void OrvaneSlider::SliderNode::mouseDrag (const juce::MouseEvent& e)
{
    const int ownerWidth = ownerSlider->getWidth();
    const int ownerHeight = ownerSlider->getHeight();
    // A quarter of the handle's height, its circle's radius: at height 20 and owner width 200 the
    // centre is kept between 6 and 194.
    const int margin = getHeight() / 4;

    // The upper limit comes last, so it wins where the two cross.
    int centre = dragStartCentreX + e.getDistanceFromDragStartX();
    if (centre < margin + 1)
        centre = margin + 1;
    if (centre > ownerWidth - margin - 1)
        centre = ownerWidth - margin - 1;

    // In an owner 200 by 20, a centre at 100 gives (100 - 5) / (200 - 10) = 0.5.
    float normalised = static_cast<float> ((centre - 0.25 * ownerHeight) / (ownerWidth - 0.5 * ownerHeight));
    normalised = juce::jmax (juce::jmin (normalised, 1.0f), 0.0f);

    // The handle itself stays put: the next poll places it from the parameter.
    if (auto* parameter = ownerSlider->parameterManager.getParameter (parameterID))
    {
        parameter->setValue (normalised);
        // Setting a JUCE parameter's value does not itself notify its listeners, so the message
        // follows with the same number.
        parameter->sendValueChangedMessageToListeners (normalised);
    }
}

void OrvaneSlider::SliderNode::mouseDoubleClick (const juce::MouseEvent&)
{
    auto& manager = ownerSlider->parameterManager;
    manager.setValue (parameterID, manager.getDefaultValue (parameterID));
}

void OrvaneSlider::SliderNode::paint (juce::Graphics& g)
{
    // At height 20 the circle spans 5 to 15. The empty border around it still belongs to the
    // handle and takes the mouse.
    const int quarter = getHeight() / 4;
    const int diameter = getHeight() / 2;
    const auto outlineDiameter = static_cast<float> (juce::jmax (diameter - 1, 0));

    g.setColour (isMouseOver ? hoverColour : fillColour);
    g.fillEllipse (static_cast<float> (quarter),
                   static_cast<float> (quarter),
                   static_cast<float> (diameter),
                   static_cast<float> (diameter));

    g.setColour (outlineColour);
    // Inset by half the line's thickness: at height 20 the outline's diameter is 9 from 5.5, so
    // its stroke stays within the filled circle.
    g.drawEllipse (static_cast<float> (quarter) + 0.5f,
                   static_cast<float> (quarter) + 0.5f,
                   outlineDiameter,
                   outlineDiameter,
                   1.0f);
}

OrvaneSlider::OrvaneSlider (ParameterManager& manager, juce::String firstID, juce::String secondID)
    : parameterManager (manager)
    , firstParameterID (std::move (firstID))
    , secondParameterID (std::move (secondID))
    , lineColour (juce::Colour::fromString ("FF845000"))
{
    firstNode.setOwner (this, firstParameterID);
    firstNode.fillColour = juce::Colour::fromString ("FFE8D9FF");
    firstNode.outlineColour = juce::Colour::fromString ("FF584F66");
    firstNode.hoverColour = juce::Colour::fromString ("FFF8F4FF");
    addAndMakeVisible (firstNode);

    // Added last, the second handle lies in front of the first and takes the mouse where they overlap.
    secondNode.setOwner (this, secondParameterID);
    secondNode.fillColour = juce::Colour::fromString ("FFF0CF9C");
    secondNode.outlineColour = juce::Colour::fromString ("FF845000");
    secondNode.hoverColour = juce::Colour::fromString ("FFFFF2DE");
    addAndMakeVisible (secondNode);

    startTimer (20);
}

OrvaneSlider::~OrvaneSlider() = default;

void OrvaneSlider::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    g.setColour (lineColour);
    // The line is inset by a quarter of the height at both ends: 5 to 195 in a control 200 by 20.
    g.drawLine (0.25f * height, 0.5f * height, width - 0.25f * height, 0.5f * height, 1.0f);
}

void OrvaneSlider::resized()
{
    // Until the next poll moves them to their values.
    firstNode.setBounds (50, 0, getHeight(), getHeight());
    // The handles are squares of the control's height. setValue changes their x alone, so their
    // size and y come from here.
    secondNode.setBounds (100, 0, getHeight(), getHeight());
}

void OrvaneSlider::timerCallback()
{
    firstNode.setValue (parameterManager.getValueNormalised (firstParameterID));
    secondNode.setValue (parameterManager.getValueNormalised (secondParameterID));
    repaint();
}
