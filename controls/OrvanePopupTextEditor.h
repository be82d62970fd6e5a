#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The value bar's inline number editor: a text editor with the fixed settings of a typed value. */
class OrvanePopupTextEditor : public juce::TextEditor
{
public:
    OrvanePopupTextEditor();

    /** White text on a dark plum background, centred, at most six characters of "-.0987654321". */
    void initialise();

    /** The text and selected text in the colour, the selection in the colour at alpha 0x73. */
    void setTextColour (juce::Colour colour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePopupTextEditor)
};
