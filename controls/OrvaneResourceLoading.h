#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orvane
{
/** The drawable of an embedded SVG icon, still black: the zero-terminated text parsed as XML
    and turned into a drawable. Null when the text is no SVG. */
std::unique_ptr<juce::Drawable> createIcon (const char* svgText);

/** A font of an embedded TrueType typeface, at the framework's default height. */
juce::Font createFont (const char* typefaceData, int typefaceSize);
} // namespace orvane
