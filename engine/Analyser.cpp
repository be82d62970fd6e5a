/*
 * Turns each full frame of samples into smoothed bin magnitudes and converts them to dB on
 * request. pushSample calls runFrame when a frame is complete, and the atomics in published carry
 * the results to the reader.
 */
#include "Analyser.h"

#include <cmath>

SpectrumAnalyser::SpectrumAnalyser() : floorGain (std::pow (10.0, floorDb / 20.0))
{
    for (auto& magnitude : published)
        magnitude.store (0.0, std::memory_order_relaxed);
}

void SpectrumAnalyser::setSampleRate (double newSampleRate) noexcept
{
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    // The smoother steps once per frame, not per sample: 48000 Hz gives 46.875 steps per second.
    binSmoother.setFrameRate (newSampleRate * (1.0 / 1024.0));
}

void SpectrumAnalyser::runFrame() noexcept
{
    transform.perform (collection.data(), work.data());

    // Two bins at a time: magnitude, clear both buffers for the next frame, smooth, publish.
    for (int k = 0; k < fftSize; k += 2)
    {
        double* re = collection.data() + k;
        double* im = work.data() + k;
        const auto real = StereoVector::load (re);
        const auto imag = StereoVector::load (im);
        const auto magnitudes = (real * real + imag * imag).sqrt();

        StereoVector::zero().store (re);
        StereoVector::zero().store (im);

        const auto smoothed = binSmoother.processPair (k, magnitudes);
        published[static_cast<std::size_t> (k)].store (smoothed.left(), std::memory_order_relaxed);
        published[static_cast<std::size_t> (k) + 1].store (smoothed.right(), std::memory_order_relaxed);
    }
}

float SpectrumAnalyser::getBinDb (int bin) const noexcept
{
    const double v = getBinMagnitude (bin);

    // The floor is about 1.58e-5 as a linear gain. A silent bin returns here, so the logarithm
    // never receives zero.
    if (floorGain > v)
        return static_cast<float> (floorDb);

    return static_cast<float> (20.0 * std::log10 (std::abs (v)));
}
