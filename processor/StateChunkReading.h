#pragma once

#include "ParameterManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The checks and repairs with which the processor reads a state chunk, around the framework's
    getXmlFromBinary, ValueTree::fromXml and replaceState. */
namespace StateChunkReading
{
/** Whether the text that getXmlFromBinary would parse is one its XML parser cannot take safely:
    bytes that are not UTF-8, or a processing instruction after the declaration. */
bool holdsTextTheParserCannotTake (const void* data, int sizeInBytes);

/** Whether any element names one attribute twice, which XML does not allow. */
bool repeatsAnAttribute (const juce::XmlElement& root);

/** Snaps every named parameter's value that is not a number or lies outside its range. */
void snapRestoredValues (juce::ValueTree& tree, const ParameterManager& parameters);

/** Appends a "PARAM" child with the current value for every parameter the tree does not name. */
void keepTheValuesTheTreeDoesNotName (juce::ValueTree& tree, const ParameterManager& parameters);
} // namespace StateChunkReading
