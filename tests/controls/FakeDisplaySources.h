#pragma once

#include "OrvaneCurve.h"
#include "OrvaneAnalyserDisplay.h"

#include <functional>
#include <vector>

namespace kestrune::test
{
/** A spectrum source with levels of our choosing that counts what it is asked. */
struct CountingSpectrumSource : OrvaneSpectrum::DataSource
{
    int getFFTSize() override
    {
        ++sizeCalls;
        return fftSize;
    }

    int getSampleRate() override
    {
        ++sampleRateCalls;
        return sampleRate;
    }

    float getBinDb (int bin) override
    {
        askedBins.push_back (bin);
        return level (bin);
    }

    int calls() const { return sizeCalls + sampleRateCalls + static_cast<int> (askedBins.size()); }

    void resetCounts()
    {
        sizeCalls = 0;
        sampleRateCalls = 0;
        askedBins.clear();
    }

    int fftSize = 1024;
    int sampleRate = 44100;
    std::function<float (int)> level = [] (int) { return -96.0f; };

    int sizeCalls = 0;
    int sampleRateCalls = 0;
    std::vector<int> askedBins;
};

/** A response source of our choosing that records the frequencies it is asked for. */
struct CountingCurveSource : OrvaneCurve::DataSource
{
    double getResponseDb (double frequencyHz) override
    {
        askedFrequencies.push_back (frequencyHz);
        return response (frequencyHz);
    }

    std::function<double (double)> response = [] (double) { return 0.0; };
    std::vector<double> askedFrequencies;
};
} // namespace kestrune::test
