/*
 * Checks, mostly at compile time, that one engine object can feed both displays, then reads a new
 * engine through each interface.
 */
#include "Kestrune.h"
#include "OrvaneCurve.h"
#include "OrvaneAnalyserDisplay.h"

#include <gtest/gtest.h>
#include <type_traits>

// The engine is the data source of both displays, through the displays' own nested names.
static_assert (std::is_base_of_v<OrvaneSpectrum::DataSource, Kestrune>);
static_assert (std::is_base_of_v<OrvaneCurve::DataSource, Kestrune>);
// A virtual destructor keeps deletion through a pointer to the interface well defined.
static_assert (std::has_virtual_destructor_v<OrvaneSpectrum::DataSource>);
static_assert (std::has_virtual_destructor_v<OrvaneCurve::DataSource>);
static_assert (std::is_base_of_v<juce::Component, OrvaneSpectrum>);
static_assert (std::is_base_of_v<juce::Component, OrvaneCurve>);

TEST (DisplayDataSources, EngineAnswersThroughBothInterfaces)
{
    Kestrune engine;
    // Binding these references also needs accessible, unambiguous bases, which is_base_of alone
    // does not prove.
    OrvaneSpectrum::DataSource& spectrum = engine;
    OrvaneCurve::DataSource& curve = engine;

    EXPECT_EQ (spectrum.getFFTSize(), 1024);
    EXPECT_EQ (spectrum.getSampleRate(), 44100);
    EXPECT_FLOAT_EQ (spectrum.getBinDb (3), -96.0f);
    // Compared with the engine's own highpass, so the test fixes no decibel figure.
    EXPECT_DOUBLE_EQ (curve.getResponseDb (1000.0), engine.getHighpass().getResponseDb (1000.0));
}
