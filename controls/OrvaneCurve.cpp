/*
 * Plots a filter's response in dB as a stroked and lightly filled curve, one point per pixel
 * column. A 20 ms timer requests repaints, and each paint queries the source afresh, so no curve
 * is kept between frames.
 */
#include "OrvaneCurve.h"

#include "OrvaneFrequencyAxis.h"

namespace
{
const juce::Colour strokeColour { 0xFF845000 };
const juce::Colour fillColour = juce::Colour (0xFFF3B348).withAlpha (static_cast<juce::uint8> (0x21));
constexpr double fullScaleDb = 48.0;
} // namespace

OrvaneCurve::OrvaneCurve (DataSource* source) : dataSource (source)
{
    jassert (dataSource != nullptr);
    startTimer (20);
}

OrvaneCurve::~OrvaneCurve()
{
    stopTimer();
}

void OrvaneCurve::timerCallback()
{
    repaint();
}

void OrvaneCurve::paint (juce::Graphics& g)
{
    const int points = std::max (getWidth() - 2, 0);
    const int height = std::max (getHeight(), 0);
    const auto bottom = static_cast<float> (height);
    const auto zeroDbLine = static_cast<double> (height / 2);

    juce::Path response;
    response.startNewSubPath (1.0f, bottom);

    for (int i = 0; i < points; ++i)
    {
        // At a width of 386 there are 384 points and the last proportion is 383/384, never 1. With
        // no points the loop is skipped, so nothing is divided by zero.
        const auto proportion = static_cast<float> (static_cast<double> (i) / static_cast<double> (points));
        const double responseDb =
            dataSource->getResponseDb (static_cast<double> (orvane::frequencyAtProportion (proportion)));
        // At a height of 150, 0 dB lies at y = 75, +24 dB at 37.5 and -48 dB at 150. Levels beyond
        // 48 dB are not clamped and run past the edges.
        const auto y =
            static_cast<float> (zeroDbLine - static_cast<double> (height) * (responseDb / fullScaleDb) * 0.5);
        response.lineTo (static_cast<float> (i + 1), y);
    }

    response.lineTo (static_cast<float> (points), bottom);

    // The open path first, with its two vertical ends; then the region down to the bottom edge.
    g.setColour (strokeColour);
    g.strokePath (response, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    response.closeSubPath();
    g.setColour (fillColour);
    g.fillPath (response);
}
