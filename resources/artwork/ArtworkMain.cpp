// Draws the editor's background picture and writes it as a PNG:
//     kestrune_artwork <output.png> [resources folder]
// The lettering uses the typefaces of the resources folder (the source tree's by default).

#include "BackgroundArtwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// An unreadable file and an empty one both give null, so the caller needs a single test per
// typeface.
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    if (!file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

int main (int argc, char** argv)
{
    // Exit status 2 means a wrong command line, 1 a failure to read the typefaces or write the
    // picture.
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: kestrune_artwork <output.png> [resources folder]\n";
        return 2;
    }

    // Constructed before the other JUCE objects and so destroyed after them; the typefaces,
    // picture and stream need JUCE running while they exist.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // getChildFile takes an absolute path as it stands, so both arguments may be relative or
    // absolute.
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const juce::File resources = juce::File::getCurrentWorkingDirectory().getChildFile (
        argc == 3 ? juce::String (argv[2]) : juce::String (KESTRUNE_RESOURCES_DIR));

    const artwork::Typefaces typefaces { loadTypeface (resources.getChildFile ("small.ttf")),
                                         loadTypeface (resources.getChildFile ("book.ttf")),
                                         loadTypeface (resources.getChildFile ("light.ttf")) };

    // Checked before the output is touched, so a missing typeface leaves an earlier picture in
    // place.
    if (typefaces.small == nullptr || typefaces.book == nullptr || typefaces.light == nullptr)
    {
        std::cerr << "kestrune_artwork: cannot load the typefaces of " << resources.getFullPathName() << "\n";
        return 1;
    }

    const auto picture = artwork::drawBackground (typefaces);

    // FileOutputStream opens an existing file at its end; without the deletion the new PNG would
    // follow the old bytes.
    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;

    if (!stream.openedOk() || !png.writeImageToStream (picture, stream))
    {
        std::cerr << "kestrune_artwork: cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
