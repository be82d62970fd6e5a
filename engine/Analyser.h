#pragma once

#include "BinSmoother.h"
#include "RealFFT.h"

#include <array>
#include <atomic>

/** Collects 1024-sample frames, transforms each, smooths every bin over time and publishes
    the smoothed magnitudes for the display.

    Hand-over to the display: every published magnitude and the sample rate are lock-free
    atomic doubles. The audio thread stores each bin as soon as its frame has computed it and
    never waits; a reader always gets a whole value of a completed frame, and a reader that
    walks many bins during a frame's publication may see bins of two consecutive frames. */
class SpectrumAnalyser
{
public:
    static constexpr int fftSize = RealFFT::size;
    static constexpr double floorDb = -96.0;

    SpectrumAnalyser();

    /** Sets the sample rate and the bin smoother's frame rate (sample rate / 1024). */
    void setSampleRate (double newSampleRate) noexcept;

    /** Adds one sample; the 1024th sample of a frame transforms and publishes it. */
    void pushSample (double value) noexcept
    {
        collection[static_cast<std::size_t> (fillCount)] = value;
        ++fillCount;

        if (fillCount < fftSize)
            return;

        fillCount = 0;
        runFrame();
    }

    /** Adds the mid signal (left + right) * 0.5 of a run of stereo samples: the same as one
        pushSample() per sample, with the count kept in a register. */
    void pushMidSamples (const double* left, const double* right, int count) noexcept
    {
        int filled = fillCount;

        for (int i = 0; i < count; ++i)
        {
            collection[static_cast<std::size_t> (filled)] = (left[i] + right[i]) * 0.5;

            if (++filled == fftSize)
            {
                filled = 0;
                fillCount = 0;
                runFrame();
            }
        }

        fillCount = filled;
    }

    /** The published magnitude of a bin (0 to 1023) in dB; -96 at and below the floor. */
    float getBinDb (int bin) const noexcept;

    /** The published magnitude of a bin, linear. */
    double getBinMagnitude (int bin) const noexcept
    {
        return published[static_cast<std::size_t> (bin)].load (std::memory_order_relaxed);
    }

    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }
    int getFillCount() const noexcept { return fillCount; }
    const BinSmoother& getBinSmoother() const noexcept { return binSmoother; }

private:
    void runFrame() noexcept;

    static_assert (std::atomic<double>::is_always_lock_free, "the display hand-over must not lock");

    std::atomic<double> sampleRate { 44100.0 };
    std::array<double, fftSize> collection {};
    std::array<double, fftSize> work {};
    std::array<std::atomic<double>, fftSize> published {};
    int fillCount = 0;
    RealFFT transform;
    BinSmoother binSmoother;
    double floorGain;
};
