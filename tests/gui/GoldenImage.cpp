/*
 * Renders components into ARGB pictures and compares them pixel by pixel with PNG files kept as
 * references. A comparison either rewrites the reference, when the environment asks for it, or
 * loads it, checks the size and then counts the pixels beyond the tolerance. A picture with too
 * many of them is saved with a difference image, so that the failure can be looked at.
 */
#include "GoldenImage.h"

#include <cstdlib>

namespace kestrune::test
{
namespace
{
    juce::File goldenFolder()
    {
        return juce::File (KESTRUNE_GOLDEN_DIR);
    }

    juce::File failureFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("golden-failures");
    }

    // Only the exact text 1 counts; an unset variable, an empty one or "true" leaves the
    // comparison on.
    bool updateRequested()
    {
        const char* value = std::getenv ("KESTRUNE_UPDATE_GOLDENS");
        return value != nullptr && juce::String (value) == "1";
    }

    bool writePng (const juce::Image& picture, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        // A JUCE FileOutputStream on an existing file writes after its present content, so the old
        // picture has to go first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (picture, stream);
    }

    // The largest of the four channel differences, not their sum: differences of 0, 4, 0 and 8
    // give 8.
    int channelDistance (juce::Colour a, juce::Colour b)
    {
        const int alpha = std::abs (a.getAlpha() - b.getAlpha());
        const int red = std::abs (a.getRed() - b.getRed());
        const int green = std::abs (a.getGreen() - b.getGreen());
        const int blue = std::abs (a.getBlue() - b.getBlue());
        return std::max (std::max (alpha, red), std::max (green, blue));
    }
} // namespace

juce::Image renderComponent (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale)
        .convertedToFormat (juce::Image::ARGB);
}

juce::Colour pixelAt (const juce::Image& picture, float scale, float x, float y)
{
    // Flooring picks the pixel that contains the scaled point: x = 10.5 at scale 1.5 is 15.75 and
    // reads column 15, where rounding would read 16.
    return picture.getPixelAt (juce::roundToInt (std::floor (x * scale)), juce::roundToInt (std::floor (y * scale)));
}

testing::AssertionResult matchesGolden (const juce::Image& picture, const juce::String& name, GoldenTolerance tolerance)
{
    const auto goldenFile = goldenFolder().getChildFile (name + ".png");

    // This comes before the check for an existing file, so that an update run can also create the
    // first golden image of a new test.
    if (updateRequested())
    {
        if (!writePng (picture, goldenFile))
            return testing::AssertionFailure() << "could not write " << goldenFile.getFullPathName();
        return testing::AssertionSuccess() << "rewrote " << goldenFile.getFullPathName();
    }

    if (!goldenFile.existsAsFile())
        return testing::AssertionFailure() << "no golden image " << goldenFile.getFullPathName()
                                           << " (run with KESTRUNE_UPDATE_GOLDENS=1 to write it)";

    // A file that cannot be decoded gives a null image of size 0x0, which the size check then
    // reports for any picture that is not empty.
    const auto golden = juce::ImageFileFormat::loadFrom (goldenFile).convertedToFormat (juce::Image::ARGB);

    if (golden.getWidth() != picture.getWidth() || golden.getHeight() != picture.getHeight())
        return testing::AssertionFailure() << name << ": size " << picture.getWidth() << "x" << picture.getHeight()
                                           << ", golden " << golden.getWidth() << "x" << golden.getHeight();

    juce::Image difference (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
    int worst = 0;
    int different = 0;

    for (int y = 0; y < picture.getHeight(); ++y)
    {
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const int distance = channelDistance (picture.getPixelAt (x, y), golden.getPixelAt (x, y));
            worst = std::max (worst, distance);

            // The tolerance itself still passes: with 24 allowed, a distance of 24 is accepted and
            // 25 is counted.
            if (distance > tolerance.channelTolerance)
                ++different;

            // Eight times brighter makes small differences visible: a distance of 3 becomes grey
            // 24, and from 32 upwards the pixel is white.
            const auto level = static_cast<juce::uint8> (std::min (255, distance * 8));
            difference.setPixelAt (x, y, juce::Colour (level, level, level));
        }
    }

    if (different <= tolerance.maxDifferentPixels)
        return testing::AssertionSuccess();

    writePng (picture, failureFolder().getChildFile (name + ".png"));
    writePng (difference, failureFolder().getChildFile (name + "-diff.png"));

    return testing::AssertionFailure() << name << ": largest channel difference " << worst << " (allowed "
                                       << tolerance.channelTolerance << "), " << different
                                       << " pixels beyond it (allowed " << tolerance.maxDifferentPixels
                                       << "); picture and difference in " << failureFolder().getFullPathName();
}
} // namespace kestrune::test
