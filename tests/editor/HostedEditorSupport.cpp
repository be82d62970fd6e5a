/*
 * Judges captured window pictures by their pixels, and blanks the part that changes from run to
 * run so that the rest can be compared. Positions are in design units and multiplied by the scale.
 */
#include "HostedEditorSupport.h"

namespace kestrune::test
{
namespace
{
    const juce::Colour spectrumGrey { 0xFF8A8A8A };
    const juce::Colour maskColour { 0xFFFF00FF };
} // namespace

bool showsThePlugInsFace (const juce::Image& window, int scale)
{
    return window.isValid() && window.getWidth() >= 420 * scale && window.getHeight() >= 435 * scale &&
           window.getPixelAt (380 * scale, 20 * scale).getBrightness() > 0.8f;
}

bool showsALiveSpectrum (const juce::Image& window, int scale)
{
    const auto area = liveDisplayArea * scale;
    int grey = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = window.getPixelAt (x, y);
            if (std::abs (pixel.getRed() - spectrumGrey.getRed()) <= 6 &&
                std::abs (pixel.getGreen() - spectrumGrey.getGreen()) <= 6 &&
                std::abs (pixel.getBlue() - spectrumGrey.getBlue()) <= 6)
                ++grey;
        }

    // More than one percent has to be grey: at scale 1 the area has 57900 pixels, so 580 are
    // enough.
    return grey * 100 > area.getWidth() * area.getHeight();
}

juce::Image withTheDisplaysMasked (const juce::Image& window, int scale)
{
    // juce::Image shares its pixels when copied, so painting without createCopy would alter the
    // caller's picture.
    auto masked = window.createCopy();
    juce::Graphics g (masked);
    g.setColour (maskColour);
    g.fillRect (liveDisplayArea * scale);
    return masked;
}
} // namespace kestrune::test
