/*
 * Transforms a collected frame, smooths each bin's magnitude and publishes it through atomics;
 * getBinDb() converts a magnitude to decibels with a floor.
 */
#include "SpectrumAnalyser.h"

#include <cmath>

SpectrumAnalyser::SpectrumAnalyser() : floorGain (std::pow (10.0, floorDb / 20.0))
{
    for (auto& magnitude : published)
        magnitude.store (0.0, std::memory_order_relaxed);
}

void SpectrumAnalyser::setSampleRate (double newSampleRate) noexcept
{
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    // The smoother steps once per frame, not per sample: 44100 Hz gives about 43.07 steps per
    // second.
    binSmoother.setFrameRate (newSampleRate * (1.0 / 1024.0));
}

void SpectrumAnalyser::runFrame() noexcept
{
    transform.perform (collection.data(), work.data());

    for (std::size_t k = 0; k < collection.size(); ++k)
    {
        const double re = collection[k];
        const double im = work[k];
        const double magnitude = std::sqrt (re * re + im * im);

        // Both buffers start the next frame cleared.
        collection[k] = 0.0;
        work[k] = 0.0;

        // Relaxed order keeps each bin whole but not the frame: a concurrent reader can see bins
        // of two frames.
        published[k].store (binSmoother.process (static_cast<int> (k), magnitude), std::memory_order_relaxed);
    }
}

float SpectrumAnalyser::getBinDb (int bin) const noexcept
{
    const double v = getBinMagnitude (bin);

    // Also catches a magnitude of zero, whose logarithm would be minus infinity.
    if (floorGain > v)
        return static_cast<float> (floorDb);

    return static_cast<float> (20.0 * std::log10 (std::abs (v)));
}
