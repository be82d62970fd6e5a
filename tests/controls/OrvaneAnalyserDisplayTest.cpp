#include "OrvaneAnalyserDisplay.h"
#include "ControlTestSupport.h"
#include "FakeDisplaySources.h"
#include "GoldenImage.h"

#include <cmath>

using namespace kestrune::test;

namespace
{
const juce::Colour strokeColour { 0xFF323232 };
const juce::Colour fillColour { 0xFF8A8A8A };

bool isClear (juce::Colour colour)
{
    return colour.getAlpha() == 0;
}

// The editor's spectrum: 383 columns, 150 high.
struct SpectrumFixture : testing::Test
{
    SpectrumFixture() { spectrum.setSize (383, 150); }

    CountingSpectrumSource source;
    OrvaneSpectrum spectrum { &source };
};

// A level that falls with frequency and has two resonances, as music under a swept filter shows.
float musicLevel (int bin)
{
    const double hz = 44100.0 / 1024.0 * bin;
    const double octaves = std::log2 ((hz + 1.0) / 880.0);
    const double peak =
        30.0 * std::exp (-octaves * octaves / 0.05) + 12.0 * std::exp (-std::pow (octaves + 2.5, 2.0) / 0.2);
    return static_cast<float> (std::max (-96.0, -20.0 - 5.5 * std::log2 (1.0 + hz / 120.0) + peak - (bin % 3) * 1.5));
}

// The height of a column by the display's own rule, in double precision: the frequency of the
// column, its fractional bin between the neighbouring bins, the weighted level, the height.
double referenceHeight (int column, int width, int height, double sampleRate, const std::function<float (int)>& level)
{
    const double frequency = 20.0 * std::pow (1000.0, static_cast<double> (column) / width);
    const double binWidth = sampleRate / 1024.0;
    double fractionalBin = 0.0;

    for (int bin = 1; bin < 512; ++bin)
    {
        if (frequency <= binWidth * bin)
        {
            fractionalBin = (bin - 1) + (frequency - binWidth * (bin - 1)) / binWidth;
            break;
        }
    }

    const int lower = static_cast<int> (fractionalBin);
    const double weight = fractionalBin - lower;
    const double db =
        static_cast<double> (level (lower)) * (1.0 - weight) + static_cast<double> (level (lower + 1)) * weight;
    return (height + 1) * std::max (db, -96.0) / -96.0;
}
} // namespace

TEST_F (SpectrumFixture, RepaintsEvery20Milliseconds)
{
    EXPECT_TRUE (spectrum.isTimerRunning());
    EXPECT_EQ (spectrum.getTimerInterval(), 20);
}

// 0 dB on the top edge, -48 dB at 75.5 and -96 dB (or less) one unit below the bottom edge. At
// scale 2 the half unit above the line is the stroke alone and the half below it the opaque fill
// that is drawn after the stroke.
TEST_F (SpectrumFixture, DrawsEachLevelAtItsHeightStrokeUnderTheFill)
{
    struct Case
    {
        float db;
        float lineY;
    };

    for (const auto c :
         { Case { 0.0f, 0.0f }, Case { -48.0f, 75.5f }, Case { -96.0f, 151.0f }, Case { -130.0f, 151.0f } })
    {
        SCOPED_TRACE (c.db);
        source.level = [db = c.db] (int) { return db; };
        const auto picture = renderComponent (spectrum, 2.0f);

        for (const float x : { 1.0f, 100.0f, 381.0f })
        {
            if (c.lineY > 150.0f)
            {
                // Below the bottom edge: nothing of the curve shows.
                EXPECT_TRUE (isClear (pixelAt (picture, 2.0f, x, 149.5f)));
                continue;
            }

            if (c.lineY >= 1.0f)

            {

                EXPECT_TRUE (isClear (pixelAt (picture, 2.0f, x, c.lineY - 1.0f)));
            }
            if (c.lineY >= 0.5f)
            {
                EXPECT_TRUE (colourNear (pixelAt (picture, 2.0f, x, c.lineY - 0.5f), strokeColour));
            }
            EXPECT_TRUE (colourNear (pixelAt (picture, 2.0f, x, c.lineY), fillColour));
            EXPECT_TRUE (colourNear (pixelAt (picture, 2.0f, x, 149.5f), fillColour));
        }
    }
}

TEST_F (SpectrumFixture, AsksFourTimesPerColumnAndStartsBetweenBinsZeroAndOne)
{
    source.level = musicLevel;
    renderComponent (spectrum, 1.0f);

    EXPECT_EQ (source.sampleRateCalls, 383);
    EXPECT_EQ (source.sizeCalls, 383);
    ASSERT_EQ (source.askedBins.size(), 766u);

    // Column 0 is 20 Hz, between bin 0 and bin 1 (43.07 Hz).
    EXPECT_EQ (source.askedBins[0], 0);
    EXPECT_EQ (source.askedBins[1], 1);
    // The last column, near 20 kHz, lies between the two bins around its frequency.
    const double lastHz = 20.0 * std::pow (1000.0, 382.0 / 383.0);
    const int below = static_cast<int> (lastHz / (44100.0 / 1024.0));
    EXPECT_EQ (source.askedBins[764], below);
    EXPECT_EQ (source.askedBins[765], below + 1);
}

// Every column's height follows the bin search and the interpolation between the two bins: the
// picture is clear a little above it and filled a little below it, at both scales.
TEST_F (SpectrumFixture, EveryColumnFollowsItsInterpolatedBinLevel)
{
    source.level = musicLevel;

    for (const float scale : { 1.0f, 2.0f, 4.0f })
    {
        const auto picture = renderComponent (spectrum, scale);
        int checked = 0;

        for (int x = 1; x < 382; ++x)
        {
            // Where the curve is steep the stroke reaches further up or down; probe where it is not.
            const double y = referenceHeight (x, 383, 150, 44100.0, musicLevel);
            const double before = referenceHeight (x - 1, 383, 150, 44100.0, musicLevel);
            const double after = referenceHeight (x + 1, 383, 150, 44100.0, musicLevel);
            if (std::abs (y - before) > 0.6 || std::abs (y - after) > 0.6 || y < 3.0 || y > 147.0)
                continue;

            // The stroke reaches half a unit beyond the curve, which moves up to 0.6 units within
            // the column, and a probed pixel covers 1 / scale units.
            SCOPED_TRACE ("column " + std::to_string (x) + " at scale " + std::to_string (scale));
            const double margin = 1.15 + 1.0 / static_cast<double> (scale);
            const float probeX = static_cast<float> (x) + 0.25f;
            EXPECT_TRUE (isClear (pixelAt (picture, scale, probeX, static_cast<float> (y - margin))));
            EXPECT_TRUE (colourNear (pixelAt (picture, scale, probeX, static_cast<float> (y + margin)), fillColour));
            ++checked;
        }

        EXPECT_GT (checked, 120);
    }
}

// At 32 kHz the highest searched bin lies at 15968.75 Hz: the columns above it take bin 0.
TEST_F (SpectrumFixture, ColumnsAboveTheHighestSearchedBinShowBinZero)
{
    source.sampleRate = 32000;
    source.level = [] (int bin) { return bin == 0 ? 0.0f : -96.0f; };
    const auto picture = renderComponent (spectrum, 1.0f);

    // 15968.75 Hz is at x = 383 * log(15968.75 / 20) / log(1000) = 370.5. The fill ends at
    // x = w - 1, so the last column shows no fill.
    for (int x = 372; x < 382; ++x)
    {
        EXPECT_TRUE (colourNear (pixelAt (picture, 1.0f, static_cast<float> (x), 75.0f), fillColour)) << x;
        EXPECT_EQ (source.askedBins[static_cast<size_t> (2 * x)], 0);
        EXPECT_EQ (source.askedBins[static_cast<size_t> (2 * x + 1)], 1);
    }

    for (int x = 300; x < 369; ++x)
        EXPECT_TRUE (isClear (pixelAt (picture, 1.0f, static_cast<float> (x), 75.0f))) << x;
}

// A disabled display, or one inside a disabled component, asks nothing and draws its last
// curve again; enabled again, it shows live data at the next paint.
TEST_F (SpectrumFixture, DisabledAsksNothingAndRepeatsItsLastPicture)
{
    for (const bool disableParent : { false, true })
    {
        SCOPED_TRACE (disableParent ? "parent disabled" : "display disabled");
        juce::Component parent;
        parent.setSize (383, 150);
        parent.addAndMakeVisible (spectrum);

        source.level = musicLevel;
        const auto live = renderComponent (spectrum, 1.0f);

        source.level = [] (int) { return -10.0f; };
        source.resetCounts();
        (disableParent ? static_cast<juce::Component&> (parent) : spectrum).setEnabled (false);
        const auto frozen = renderComponent (spectrum, 1.0f);
        EXPECT_EQ (source.calls(), 0);
        for (int x = 0; x < 383; x += 7)
            for (int y = 0; y < 150; y += 3)
                ASSERT_EQ (frozen.getPixelAt (x, y), live.getPixelAt (x, y)) << x << ", " << y;

        (disableParent ? static_cast<juce::Component&> (parent) : spectrum).setEnabled (true);
        const auto again = renderComponent (spectrum, 1.0f);
        EXPECT_EQ (source.calls(), 4 * 383);
        EXPECT_TRUE (colourNear (again.getPixelAt (200, 20), fillColour));

        parent.removeChildComponent (&spectrum);
    }
}

TEST_F (SpectrumFixture, DrawsNothingBeforeItsFirstEnabledPaint)
{
    spectrum.setEnabled (false);
    const auto picture = renderComponent (spectrum, 1.0f);

    EXPECT_EQ (source.calls(), 0);
    for (int x = 0; x < 383; x += 5)
        for (int y = 0; y < 150; y += 5)
            ASSERT_TRUE (isClear (picture.getPixelAt (x, y)));
}

TEST_F (SpectrumFixture, WithNoWidthAsksNothing)
{
    spectrum.setSize (0, 150);
    juce::Image canvas (juce::Image::ARGB, 4, 150, true);
    juce::Graphics g (canvas);
    spectrum.paint (g);

    EXPECT_EQ (source.calls(), 0);
    EXPECT_TRUE (isClear (canvas.getPixelAt (0, 149)));
}

TEST_F (SpectrumFixture, MatchesItsGoldenImages)
{
    source.level = musicLevel;
    OnBackground stage (spectrum, { 10, 72 });

    EXPECT_TRUE (matchesGolden (renderComponent (stage, 1.0f), "analyser-display@1x"));
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 2.0f), "analyser-display@2x"));
}
