#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
/** The typeface cuts the lettering is set in. */
struct Typefaces
{
    juce::Typeface::Ptr small;
    juce::Typeface::Ptr book;
    juce::Typeface::Ptr light;
};

constexpr int pictureWidth = 840;
constexpr int pictureHeight = 872;

/** The editor's face, 840 by 872 pixels, opaque: drawn at 435/872 of its size into the
    420 by 435 design area, centred. */
juce::Image drawBackground (const Typefaces& typefaces);
} // namespace artwork
