#include "OrvaneAnalyserDisplay.h"

#include "OrvaneFrequencyAxis.h"

namespace
{
const juce::Colour strokeColour { 0xFF323232 };
const juce::Colour fillColour { 0xFF8A8A8A };
constexpr float floorDb = -96.0f;
} // namespace

OrvaneSpectrum::OrvaneSpectrum (DataSource* source) : dataSource (source)
{
    jassert (dataSource != nullptr);
    startTimer (20);
}

OrvaneSpectrum::~OrvaneSpectrum()
{
    stopTimer();
}

void OrvaneSpectrum::timerCallback()
{
    repaint();
}

void OrvaneSpectrum::rebuildLevelCurve()
{
    const int width = getWidth();
    const auto heightToFloor = static_cast<float> (getHeight() + 1);

    levelCurve.clear();

    for (int x = 0; x < width; ++x)
    {
        const float frequency = orvane::frequencyAtProportion (static_cast<float> (x) / static_cast<float> (width));

        // Asked again for every column: the host may change the sample rate at any time.
        const int sampleRate = dataSource->getSampleRate();
        const int size = dataSource->getFFTSize();
        const float binWidth = static_cast<float> (sampleRate) / static_cast<float> (size);
        const auto binHz = [binWidth] (int bin) { return binWidth * static_cast<float> (bin); };

        // The fractional bin of the first bin at or above the frequency; 0 when none is.
        float fractionalBin = 0.0f;

        for (int bin = 0; bin < size / 2; ++bin)
        {
            if (frequency <= binHz (bin))
            {
                fractionalBin =
                    static_cast<float> (bin - 1) + (frequency - binHz (bin - 1)) / (binHz (bin) - binHz (bin - 1));
                break;
            }
        }

        const int lower = static_cast<int> (fractionalBin);
        const int upper = static_cast<int> (fractionalBin + 1.0f);
        const float weight = fractionalBin - static_cast<float> (lower);
        const float level = dataSource->getBinDb (lower) * (1.0f - weight) + dataSource->getBinDb (upper) * weight;
        const float y = heightToFloor * std::max (level, floorDb) / floorDb;

        if (x == 0)
            levelCurve.startNewSubPath (0.0f, y);
        else
            levelCurve.lineTo (static_cast<float> (x), y);
    }
}

void OrvaneSpectrum::paint (juce::Graphics& g)
{
    // A disabled display asks its source nothing and shows the curve it last built.
    if (isEnabled())
        rebuildLevelCurve();

    if (levelCurve.isEmpty())
        return;

    g.setColour (strokeColour);
    g.strokePath (levelCurve, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    // The region under the curve, opaque, over the lower half of the stroke.
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    juce::Path underCurve (levelCurve);
    underCurve.lineTo (width - 1.0f, height);
    underCurve.lineTo (0.0f, height);
    underCurve.closeSubPath();

    g.setColour (fillColour);
    g.fillPath (underCurve);
}
