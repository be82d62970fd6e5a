/*
 * Hands the host a new editor tied to this processor.
 */
#include "Template01AudioProcessor.h"
#include "Template01AudioProcessorEditor.h"

juce::AudioProcessorEditor* Template01AudioProcessor::createEditor()
{
    return new Template01AudioProcessorEditor (*this);
}
