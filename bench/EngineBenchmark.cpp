#include "Kestrune.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Stereo noise under a slow amplitude envelope, so the cutoff keeps moving. */
struct TestSignal
{
    std::vector<double> left, right;

    explicit TestSignal (int numSamples)
        : left (static_cast<std::size_t> (numSamples)), right (static_cast<std::size_t> (numSamples))
    {
        // The fixed seed repeats the same noise in every run, so timings of different runs rest on
        // the same input.
        std::mt19937 rng (1);
        std::uniform_real_distribution<double> noise (-1.0, 1.0);
        for (std::size_t n = 0; n < left.size(); ++n)
        {
            // The envelope swings between 0 and 1 at 3 Hz. One cycle is 48000 / 3 = 16000 samples,
            // so a signal of 48000 samples holds three whole cycles and loops without a jump in
            // the envelope.
            const double envelope = 0.5 + 0.5 * std::sin (2.0 * M_PI * 3.0 * static_cast<double> (n) / sampleRate);
            left[n] = noise (rng) * envelope;
            right[n] = noise (rng) * envelope;
        }
    }
};

/** Prepares an engine at 48 kHz with a sweep that the test signal keeps moving. */
void configureSweep (Kestrune& engine, int slope)
{
    engine.prepare (sampleRate);
    engine.setStart (160.0);
    engine.setEnd (2500.0);
    engine.setResonance (50.0);
    engine.setSlope (slope);
    engine.setAttack (10.0);
    engine.setRelease (30.0);
}

void engineProcess (benchmark::State& state)
{
#if defined(__SSE__) || defined(__x86_64__)
    // The OR leaves the other control bits as they are. Without the two modes, filter states that
    // decay in the quiet parts of the envelope could become denormal and slow the loop.
    _mm_setcsr (_mm_getcsr() | 0x8040); // flush-to-zero and denormals-are-zero, as in the block callback
#endif
    const int slope = static_cast<int> (state.range (0));
    const TestSignal signal (static_cast<int> (sampleRate));

    Kestrune engine;
    configureSweep (engine, slope);

    std::size_t position = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            double l = signal.left[position], r = signal.right[position];
            engine.process (l, r, 0.0, 2);
            // Nothing else reads the results, so without these two calls the compiler could drop
            // the work being timed.
            benchmark::DoNotOptimize (l);
            benchmark::DoNotOptimize (r);
            position = (position + 1) % signal.left.size();
        }
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    // Nanoseconds per stereo frame: the inverted rate of frames scaled to nanoseconds.
    state.counters["ns_per_frame"] =
        benchmark::Counter (static_cast<double> (blockSize) * 1e-9,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/** The staged block path over the same signal, a block of 512 at a time, with the features
    this processor supports, or with those that keep the output the per-sample path's bit for bit. */
void runBlocks (benchmark::State& state, bool exact)
{
#if defined(__SSE__) || defined(__x86_64__)
    _mm_setcsr (_mm_getcsr() | 0x8040);
#endif
    const int slope = static_cast<int> (state.range (0));
    const TestSignal signal (static_cast<int> (sampleRate));
    const std::size_t numBlocks = signal.left.size() / blockSize;

    Kestrune engine;
    configureSweep (engine, slope);
    auto features = Kestrune::supportedBlockPathFeatures();
    features.vectorMath = features.vectorMath && !exact;
    engine.setBlockPathFeatures (features);

    std::array<double, blockSize> left {}, right {}, sidechain {};
    std::size_t block = 0;
    for (auto _ : state)
    {
        const auto offset = static_cast<std::ptrdiff_t> (block * blockSize);
        std::copy (signal.left.begin() + offset, signal.left.begin() + offset + blockSize, left.begin());
        std::copy (signal.right.begin() + offset, signal.right.begin() + offset + blockSize, right.begin());
        engine.processBlock (left.data(), right.data(), sidechain.data(), 2, blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        block = (block + 1) % numBlocks;
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_frame"] =
        benchmark::Counter (static_cast<double> (blockSize) * 1e-9,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/** The plug-in's path: vector maths where the build and the processor have them. */
void engineProcessBlock (benchmark::State& state)
{
    runBlocks (state, false);
}

/** The block path without vector maths: the output of engineProcess bit for bit. */
void engineProcessBlockExact (benchmark::State& state)
{
    runBlocks (state, true);
}
} // namespace

BENCHMARK (engineProcess)->ArgName ("slope")->Arg (0)->Arg (3);
BENCHMARK (engineProcessBlock)->ArgName ("slope")->Arg (0)->Arg (3);
BENCHMARK (engineProcessBlockExact)->ArgName ("slope")->Arg (0)->Arg (3);
