#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** What the edit box and the value bar share for their inline number editors. */
namespace TypedValueEditing
{
/** The characters a typed value may hold, and how many of them. */
inline constexpr int maximumLength = 6;
inline constexpr const char* allowedCharacters = "-.0987654321";

/** The fixed settings of an inline number editor: centred, single line, editable, taking the
    keyboard focus and selecting all its text when it gets it, at most six characters of
    "-.0987654321", and bounds of 50 by 50 until its owner lays it out. */
void applyEditorSettings (juce::TextEditor& editor);

/** A caret for the focus owner, drawn in white. */
juce::CaretComponent* createWhiteCaret (juce::Component* keyFocusOwner);

/** Sets a typed plain value on the parameter and tells the host, without a change gesture: the
    value's normalised position on the parameter's range, limited to 0 to 1. A position that is
    not a number (a negative frequency on a logarithmic range) counts as 0. */
void setTypedValue (juce::RangedAudioParameter& parameter, float plainValue);
} // namespace TypedValueEditing
