#pragma once

#include "ParameterManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The checks and repairs with which the processor reads a state chunk, around the framework's
    getXmlFromBinary, ValueTree::fromXml and replaceState. */
namespace StateChunkReading
{
/** Whether the text that getXmlFromBinary would parse is one its XML parser cannot take safely:
    bytes that are not UTF-8, a processing instruction after the declaration, or a character
    reference that is cut off or names no character. */
bool holdsTextTheParserCannotTake (const void* data, int sizeInBytes);

/** Whether any element has a "base64:" attribute whose size the framework would trust wrongly. */
bool holdsBadBase64Attribute (const juce::XmlElement& root);

/** Whether any node of the tree holds two properties of one name, as a repeated attribute gives. */
bool repeatsAProperty (const juce::ValueTree& root);

/** Snaps every named parameter's value that is not a number or lies outside its range. */
void snapRestoredValues (juce::ValueTree& tree, const ParameterManager& parameters);

/** Appends a "PARAM" child with the current value for every parameter the tree does not name. */
void keepTheValuesTheTreeDoesNotName (juce::ValueTree& tree, const ParameterManager& parameters);
} // namespace StateChunkReading
