/*
 * Checks the files embedded in BinaryData in the ways the program uses them. Two tables drive the
 * generic tests: one pairs each array with its source file for a byte comparison, the other gives
 * what is expected of each SVG icon. The icons are parsed as XML, loaded as drawables, recoloured
 * and rendered. The fonts are checked for their names, text widths and glyph outlines, and the
 * background picture for its format, opacity and placement in the design area.
 */
#include "BinaryData.h"
#include "OrvaneResourceLoading.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

namespace
{
// One embedded array and the file it must equal. The size does not count the zero byte that
// follows the data.
struct Resource
{
    const char* fileName;
    const char* data;
    int size;
};

// Only resources listed here are compared with their files, so a new one needs its own row.
const Resource resources[] = {
    { "bgFull.png", BinaryData::bgFull_png, BinaryData::bgFull_pngSize },
    { "small.ttf", BinaryData::small_ttf, BinaryData::small_ttfSize },
    { "book.ttf", BinaryData::book_ttf, BinaryData::book_ttfSize },
    { "light.ttf", BinaryData::light_ttf, BinaryData::light_ttfSize },
    { "iconDropDown.svg", BinaryData::iconDropDown_svg, BinaryData::iconDropDown_svgSize },
    { "iconSmallLoad.svg", BinaryData::iconSmallLoad_svg, BinaryData::iconSmallLoad_svgSize },
    { "iconSmallSave.svg", BinaryData::iconSmallSave_svg, BinaryData::iconSmallSave_svgSize },
    { "lockClosed.svg", BinaryData::lockClosed_svg, BinaryData::lockClosed_svgSize },
    { "lockOpen.svg", BinaryData::lockOpen_svg, BinaryData::lockOpen_svgSize },
};

struct Icon
{
    const char* data;
    int size;
    float viewBoxWidth;
    float viewBoxHeight;
    // True means exactly one path, filled with "#000". False means that each path is stroked with
    // "#000", and their number is not checked.
    bool onePathFilledBlack;
};

const Icon icons[] = {
    { BinaryData::iconDropDown_svg, BinaryData::iconDropDown_svgSize, 14.0f, 18.0f, true },
    { BinaryData::iconSmallLoad_svg, BinaryData::iconSmallLoad_svgSize, 18.0f, 18.0f, false },
    { BinaryData::iconSmallSave_svg, BinaryData::iconSmallSave_svgSize, 18.0f, 18.0f, false },
    { BinaryData::lockClosed_svg, BinaryData::lockClosed_svgSize, 1792.0f, 1792.0f, true },
    { BinaryData::lockOpen_svg, BinaryData::lockOpen_svgSize, 1792.0f, 1792.0f, true },
};
} // namespace

// Every array holds its file's bytes exactly, and one zero byte follows it.
TEST (Resources, EachArrayIsItsFileFollowedByAZeroByte)
{
    for (const auto& resource : resources)
    {
        SCOPED_TRACE (resource.fileName);
        juce::MemoryBlock file;
        // Reads the file from the resource directory given by the build. If that fails there is
        // nothing to compare, so the test ends.
        ASSERT_TRUE (juce::File (KESTRUNE_RESOURCES_DIR).getChildFile (resource.fileName).loadFileAsData (file));

        EXPECT_EQ (static_cast<size_t> (resource.size), file.getSize());
        EXPECT_EQ (std::memcmp (resource.data, file.getData(), file.getSize()), 0);
        // This index is one past the data. Icons are loaded from a pointer without a size, so
        // their reader finds the end of the text only by this zero.
        EXPECT_EQ (resource.data[resource.size], '\0');
    }
}

// An SVG read as text ends exactly at its size: no zero inside it, the zero behind it.
TEST (Resources, EachIconIsAZeroTerminatedBlackSvg)
{
    for (const auto& icon : icons)
    {
        const juce::String text = juce::String::fromUTF8 (icon.data);
        // The table holds no names, so the first 60 characters of the SVG identify the icon in a
        // failure message.
        SCOPED_TRACE (text.substring (0, 60).toStdString());
        // strlen stops at the first zero, so a zero within the text would give a length below the
        // size.
        EXPECT_EQ (std::strlen (icon.data), static_cast<size_t> (icon.size));

        const auto svg = juce::XmlDocument::parse (text);
        ASSERT_NE (svg, nullptr);
        EXPECT_TRUE (svg->hasTagName ("svg"));
        EXPECT_EQ (svg->getStringAttribute ("viewBox"),
                   "0 0 " + juce::String (icon.viewBoxWidth) + " " + juce::String (icon.viewBoxHeight));

        const auto drawable = orvane::createIcon (icon.data);
        ASSERT_NE (drawable, nullptr);
        const auto bounds = drawable->getDrawableBounds();
        EXPECT_FALSE (bounds.isEmpty());
        // The drawn shape must stay within the viewBox, which starts at (0, 0).
        EXPECT_TRUE (juce::Rectangle<float> (icon.viewBoxWidth, icon.viewBoxHeight).contains (bounds));

        int paths = 0;
        for (auto* element : svg->getChildIterator())
        {
            // Only direct children of the root are visited and each must be a path, so a group or
            // another shape fails.
            EXPECT_TRUE (element->hasTagName ("path"));
            ++paths;
            // The colour has to be written as black because recolouring looks for exactly that
            // colour.
            if (icon.onePathFilledBlack)
                EXPECT_EQ (element->getStringAttribute ("fill"), "#000");
            else
                EXPECT_EQ (element->getStringAttribute ("stroke"), "#000");
        }
        if (icon.onePathFilledBlack)
        {
            EXPECT_EQ (paths, 1);
        }
    }
}

// Recolouring replaces black wherever the icon is drawn, as the controls rely on.
TEST (Resources, IconsTakeTheirUsersColour)
{
    for (const auto& icon : icons)
    {
        // A fresh drawable for each icon, since replaceColour changes it in place.
        const auto drawable = orvane::createIcon (icon.data);
        ASSERT_NE (drawable, nullptr);
        // Returns true only if something was changed, so an icon without any black fails here.
        EXPECT_TRUE (drawable->replaceColour (juce::Colours::black, juce::Colours::red));

        juce::Image picture (juce::Image::ARGB, 36, 36, true);
        {
            // The inner scope ends the Graphics object before the pixels are read, so all drawing
            // has reached the image.
            juce::Graphics g (picture);
            drawable->drawWithin (g, { 0.0f, 0.0f, 36.0f, 36.0f }, juce::RectanglePlacement::centred, 1.0f);
        }

        int red = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x)
            {
                const auto colour = picture.getPixelAt (x, y);
                // Smoothed edges may have any alpha, but green and blue must be zero wherever
                // something was drawn.
                ASSERT_TRUE (colour.getAlpha() == 0 || (colour.getGreen() == 0 && colour.getBlue() == 0));
                red += colour.getAlpha() == 255 ? 1 : 0;
            }
        // Asks for more than 20 fully opaque pixels out of 36 * 36 = 1296, so an almost empty
        // picture does not pass.
        EXPECT_GT (red, 20);
    }
}

TEST (Resources, TheThreeFontsAreCutsOfOneFamily)
{
    struct Cut
    {
        const char* data;
        int size;
        const char* name;
    };

    for (const auto cut : { Cut { BinaryData::small_ttf, BinaryData::small_ttfSize, "Semibold" },
                            Cut { BinaryData::book_ttf, BinaryData::book_ttfSize, "Regular" },
                            Cut { BinaryData::light_ttf, BinaryData::light_ttfSize, "Light" } })
    {
        const auto font = orvane::createFont (cut.data, cut.size).withHeight (15.0f);
        EXPECT_EQ (font.getTypefacePtr()->getName(), "Open Sans");
        EXPECT_EQ (font.getTypefacePtr()->getStyle(), cut.name);
        // A wide range on purpose: it shows that the font measures text sensibly at height 15
        // without fixing exact metrics.
        EXPECT_GT (font.getStringWidthFloat ("24 db"), 20.0f) << cut.name;
        EXPECT_LT (font.getStringWidthFloat ("24 db"), 40.0f) << cut.name;

        // Turns the digits into outlines. An empty path would mean that the font supplies no
        // shapes for them.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, "48", 0.0f, 0.0f);
        juce::Path digits;
        glyphs.createPath (digits);
        EXPECT_FALSE (digits.isEmpty()) << cut.name;
    }
}

// The picture is 840 by 872 and opaque everywhere; drawn centred into the 420 by 435 design
// area it is scaled by 435/872 and leaves about 0.48 units at the left and right.
TEST (Resources, TheBackgroundIsAnOpaquePictureOfTheDesignsProportions)
{
    const auto picture = juce::ImageCache::getFromMemory (BinaryData::bgFull_png, BinaryData::bgFull_pngSize);
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 840);
    EXPECT_EQ (picture.getHeight(), 872);
    EXPECT_TRUE (picture.hasAlphaChannel());

    // The PNG itself says RGBA, 8 bits per channel.
    EXPECT_EQ (static_cast<unsigned char> (BinaryData::bgFull_png[24]), 8);
    // The offsets follow from the PNG header: 8 bytes of signature, 8 of chunk length and type and
    // 8 of width and height put the bit depth at 24 and the colour type at 25.
    EXPECT_EQ (static_cast<unsigned char> (BinaryData::bgFull_png[25]), 6);

    // Opens the pixels once for all 840 * 872 = 732480 reads, which is cheaper than asking the
    // image for each one.
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            ASSERT_EQ (pixels.getPixelColour (x, y).getAlpha(), 255) << x << ", " << y;

    // The height limits the scale: 435 / 872 is about 0.4989, less than 420 / 840 = 0.5. The width
    // becomes about 419.04, and half of the remaining 0.96 is the x of 0.48.
    const auto placed = picture.getBounds().toFloat().transformedBy (
        juce::RectanglePlacement (juce::RectanglePlacement::centred)
            .getTransformToFit (picture.getBounds().toFloat(), { 0.0f, 0.0f, 420.0f, 435.0f }));
    EXPECT_NEAR (placed.getWidth(), 419.04f, 0.01f);
    EXPECT_NEAR (placed.getX(), 0.48f, 0.01f);
    EXPECT_NEAR (placed.getHeight(), 435.0f, 1.0e-3f);

    // The image cache hands the same decoded picture to an editor opened again.
    const auto again = juce::ImageCache::getFromMemory (BinaryData::bgFull_png, BinaryData::bgFull_pngSize);
    // Comparing two images tests whether they share the same pixel data, not whether their pixels
    // look alike, so a second decoding would fail.
    EXPECT_EQ (again, picture);
}
