/*
 * Gives the editor window its design size and fills it with one fully opaque dark colour, so that
 * nothing behind the window shows through.
 */
#include "Template01AudioProcessorEditor.h"

#include "Template01AudioProcessor.h"

namespace
{
const juce::Colour backgroundColour { 0xFF1C1F24 };
}

Template01AudioProcessorEditor::Template01AudioProcessorEditor (Template01AudioProcessor& ownerProcessor)
    : juce::AudioProcessorEditor (ownerProcessor)
{
    setSize (designWidth, designHeight);
}

Template01AudioProcessorEditor::~Template01AudioProcessorEditor() = default;

void Template01AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}
