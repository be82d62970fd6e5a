#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kestrune::test
{
/** Where the GUI tests take their text font from: DejaVu Sans Condensed of the Debian package
    fonts-dejavu-extra, which scripts/common.sh installs. Condensed, so that the controls' texts
    fit their boxes as the editor's own narrow cuts do. */
inline constexpr const char* testFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";

/** The test font made from its file, so that text is drawn alike on every machine with the same
    packages, whichever face fontconfig would pick as the default sans-serif. Null when the file
    is missing. */
juce::Typeface::Ptr testTypeface();

/** The test font at a height; the framework's default font when the file is missing. */
juce::Font testFont (float height);
} // namespace kestrune::test
