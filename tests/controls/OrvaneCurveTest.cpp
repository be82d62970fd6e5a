#include "OrvaneCurve.h"
#include "ControlTestSupport.h"
#include "FakeDisplaySources.h"
#include "GoldenImage.h"

#include <cmath>

using namespace kestrune::test;

namespace
{
const juce::Colour strokeColour { 0xFF845000 };
const juce::Colour fillColour = juce::Colour (0xFFF3B348).withAlpha (static_cast<juce::uint8> (0x21));

// The editor's curve: 386 wide, so 384 response points, 150 high.
struct CurveFixture : testing::Test
{
    CurveFixture() { curve.setSize (386, 150); }

    CountingCurveSource source;
    OrvaneCurve curve { &source };
};

// A resonant second-order low-pass at 1 kHz, Q 4, as the engine answers it.
double resonantLowpassDb (double hz)
{
    const double ratio = hz / 1000.0;
    const double q = 4.0;
    const double real = 1.0 - ratio * ratio;
    const double imaginary = ratio / q;
    return -10.0 * std::log10 (real * real + imaginary * imaginary);
}
} // namespace

TEST_F (CurveFixture, RepaintsEvery20Milliseconds)
{
    EXPECT_TRUE (curve.isTimerRunning());
    EXPECT_EQ (curve.getTimerInterval(), 20);
}

// 0 dB lies at floor(H / 2), +48 dB on the top edge and -48 dB on the bottom one. At scale 2 the
// half unit above the line is the stroke alone; below the stroke lies the translucent fill.
TEST_F (CurveFixture, DrawsEachResponseAtItsHeight)
{
    struct Case
    {
        int height;
        double db;
        float lineY;
    };

    for (const auto c : { Case { 150, 0.0, 75.0f },
                          Case { 150, 48.0, 0.0f },
                          Case { 150, -48.0, 150.0f },
                          Case { 150, 24.0, 37.5f },
                          Case { 151, 0.0, 75.0f },
                          Case { 151, -48.0, 150.5f } })
    {
        SCOPED_TRACE ("h " + std::to_string (c.height) + ", " + std::to_string (c.db) + " dB");
        curve.setSize (386, c.height);
        source.response = [db = c.db] (double) { return db; };
        const auto picture = renderComponent (curve, 2.0f);
        const float bottom = static_cast<float> (c.height);

        for (const float x : { 2.0f, 190.0f, 383.0f })
        {
            if (c.lineY >= 1.0f)
            {
                EXPECT_EQ (pixelAt (picture, 2.0f, x, c.lineY - 1.0f).getAlpha(), 0);
            }
            if (c.lineY >= 0.5f)
            {
                EXPECT_TRUE (colourNear (pixelAt (picture, 2.0f, x, c.lineY - 0.5f), strokeColour));
            }
            if (c.lineY + 1.0f < bottom)
            {
                // A translucent colour loses some precision in the picture's premultiplied pixels.
                EXPECT_TRUE (colourNear (pixelAt (picture, 2.0f, x, (c.lineY + bottom) / 2.0f), fillColour, 8));
            }
        }
    }
}

// The stroke runs up from (1, H) to the first point and down from the last point to (n, H).
TEST_F (CurveFixture, StrokesBothVerticalEnds)
{
    const auto picture = renderComponent (curve, 2.0f);

    for (const float y : { 80.0f, 120.0f, 149.0f })
    {
        EXPECT_TRUE (colourNear (pixelAt (picture, 2.0f, 0.5f, y), strokeColour)) << y;
        EXPECT_TRUE (colourNear (pixelAt (picture, 2.0f, 384.0f, y), strokeColour)) << y;
        EXPECT_EQ (pixelAt (picture, 2.0f, 0.0f, y).getAlpha(), 0) << y;
        EXPECT_EQ (pixelAt (picture, 2.0f, 384.5f, y).getAlpha(), 0) << y;
    }
}

TEST_F (CurveFixture, AsksOncePerPointAlongTheLogarithmicAxis)
{
    renderComponent (curve, 1.0f);
    const auto& asked = source.askedFrequencies;

    ASSERT_EQ (asked.size(), 384u);
    EXPECT_DOUBLE_EQ (asked[0], 20.0);
    EXPECT_NEAR (asked[128], 200.0, 1.0e-3);
    EXPECT_NEAR (asked[256], 2000.0, 1.0e-2);
    EXPECT_LT (asked[383], 20000.0);
    EXPECT_GT (asked[383], 19600.0);

    for (size_t i = 1; i < asked.size(); ++i)
        ASSERT_GT (asked[i], asked[i - 1]) << i;
}

TEST_F (CurveFixture, TwoUnitsWideOrLessAsksNothing)
{
    for (const int width : { 2, 1 })
    {
        curve.setSize (width, 150);
        renderComponent (curve, 1.0f);
        EXPECT_TRUE (source.askedFrequencies.empty()) << width;
    }
}

TEST_F (CurveFixture, MatchesItsGoldenImages)
{
    source.response = resonantLowpassDb;
    OnBackground stage (curve, { 9, 72 });

    EXPECT_TRUE (matchesGolden (renderComponent (stage, 1.0f), "curve@1x"));
    EXPECT_TRUE (matchesGolden (renderComponent (stage, 2.0f), "curve@2x"));
}
