/*
 * Roughens a region of a picture in place by adding one random brightness offset to each pixel,
 * the sum of fine, brushed and mottled noise. A single seeded generator feeds all three: first the
 * whole mottle lattice, then for each row its streaks followed by one fine value per pixel. The
 * order and number of draws are therefore part of the pattern, and changing either alters the
 * picture for the same seed.
 */
#include "Texture.h"

#include <vector>

namespace artwork
{
namespace
{
    // Uniform in [-1, 1], from JUCE's own generator, which gives the same sequence everywhere.
    float signedUniform (juce::Random& random)
    {
        return random.nextFloat() * 2.0f - 1.0f;
    }

    // One row of noise smoothed along x with a box of the given length: a brushed streak.
    std::vector<float> brushedRow (juce::Random& random, int width, int length)
    {
        // The window slides once after each output value, so the last step reads raw[width +
        // length - 1]; a buffer of only width values would be overrun.
        std::vector<float> raw (static_cast<size_t> (width + length));
        for (auto& value : raw)
            value = signedUniform (random);

        std::vector<float> row (static_cast<size_t> (width));
        float sum = 0.0f;
        for (int i = 0; i < length; ++i)
            sum += raw[static_cast<size_t> (i)];

        // Dividing by the root of the length, not the length, keeps the spread of a single sample,
        // as a sum of 24 independent values varies only about 4.9 times as much. Results can thus
        // leave [-1, 1].
        const float norm = std::sqrt (static_cast<float> (length));
        for (int x = 0; x < width; ++x)
        {
            row[static_cast<size_t> (x)] = sum / norm;
            // Moves the box one place right by adding the entering value and dropping the leaving
            // one, so the cost per pixel doesn't depend on the length.
            sum += raw[static_cast<size_t> (x + length)] - raw[static_cast<size_t> (x)];
        }
        return row;
    }

    // Smooth noise on a coarse lattice, interpolated with a smoothstep.
    class Mottle
    {
    public:
        // The two extra nodes cover the partial last cell and its far edge: width 840 with cell 48
        // gives 17 + 2 = 19 columns, and x = 839 reads nodes 17 and 18.
        Mottle (juce::Random& random, int width, int height, int cell)
            : cellSize (cell), columns (width / cell + 2), rows (height / cell + 2)
        {
            lattice.resize (static_cast<size_t> (columns * rows));
            for (auto& value : lattice)
                value = signedUniform (random);
        }

        // Coordinates count from the region's corner and must not be negative, since the casts
        // truncate towards zero. With cell 48, x = 60 lies at 1.25, so nodes 1 and 2 are blended
        // with weight smooth (0.25) = 0.156.
        float at (int x, int y) const
        {
            const float fx = static_cast<float> (x) / static_cast<float> (cellSize);
            const float fy = static_cast<float> (y) / static_cast<float> (cellSize);
            const int x0 = static_cast<int> (fx);
            const int y0 = static_cast<int> (fy);
            const float tx = smooth (fx - static_cast<float> (x0));
            const float ty = smooth (fy - static_cast<float> (y0));
            const float top = juce::jmap (tx, node (x0, y0), node (x0 + 1, y0));
            const float bottom = juce::jmap (tx, node (x0, y0 + 1), node (x0 + 1, y0 + 1));
            return juce::jmap (ty, top, bottom);
        }

    private:
        // The slope is zero at 0 and 1, so neighbouring cells join without a visible crease.
        static float smooth (float t) { return t * t * (3.0f - 2.0f * t); }

        float node (int x, int y) const { return lattice[static_cast<size_t> (y * columns + x)]; }

        int cellSize;
        int columns;
        int rows;
        std::vector<float> lattice;
    };

    // Clamped before the narrowing cast: 250 + 7.6 rounds to 258 and becomes 255, where the cast
    // alone would wrap to 2.
    juce::uint8 shifted (juce::uint8 level, float amount)
    {
        return static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (static_cast<float> (level) + amount)));
    }
} // namespace

void addGrain (juce::Image& picture, juce::Rectangle<int> region, Grain grain, juce::int64 seed)
{
    // Clipping keeps pixel access inside the picture; a region wholly outside becomes empty and
    // the loops don't run.
    region = region.getIntersection (picture.getBounds());
    juce::Random random (seed);
    const Mottle mottle (random, region.getWidth(), region.getHeight(), 48);
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < region.getHeight(); ++y)
    {
        const auto streaks = brushedRow (random, region.getWidth(), 24);

        for (int x = 0; x < region.getWidth(); ++x)
        {
            const float amount = grain.fine * signedUniform (random) +
                                 grain.brushed * streaks[static_cast<size_t> (x)] * 0.5f +
                                 grain.mottled * mottle.at (x, y);
            const int px = region.getX() + x;
            const int py = region.getY() + y;
            const auto colour = pixels.getPixelColour (px, py);
            // This Colour constructor makes an opaque colour, so any transparency in the region is
            // lost.
            pixels.setPixelColour (px,
                                   py,
                                   juce::Colour (shifted (colour.getRed(), amount),
                                                 shifted (colour.getGreen(), amount),
                                                 shifted (colour.getBlue(), amount)));
        }
    }
}
} // namespace artwork
