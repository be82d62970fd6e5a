#include "ParameterTable.h"
#include "Template01AudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** The engine benchmark's signal on the main input (stereo noise under a slow amplitude
    envelope, so that the cutoff keeps moving) and a pulsing stereo side-chain. */
juce::AudioBuffer<float> makeSignal (int numBlocks)
{
    juce::AudioBuffer<float> signal (4, numBlocks * blockSize);
    std::mt19937 rng (1);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);

    for (int i = 0; i < signal.getNumSamples(); ++i)
    {
        const double envelope = 0.5 + 0.5 * std::sin (2.0 * M_PI * 3.0 * static_cast<double> (i) / sampleRate);
        signal.setSample (0, i, static_cast<float> (noise (rng) * envelope));
        signal.setSample (1, i, static_cast<float> (noise (rng) * envelope));
        const float pulse = (i / 4800) % 2 == 0 ? 0.7f : 0.05f;
        signal.setSample (2, i, pulse);
        signal.setSample (3, i, -pulse);
    }

    return signal;
}

void prepare (Template01AudioProcessor& processor)
{
    // Stores the rate and block size in the JUCE base class, as a host does, since prepareToPlay
    // gets them only as arguments.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

/** The whole block callback on stereo audio with a stereo side-chain. */
void processorBlock (benchmark::State& state)
{
    Template01AudioProcessor processor;
    auto& parameters = processor.parameterManager;
    // The engine benchmark's sweep, detected on the main input, so that the difference between
    // the two is what the block callback adds: the side-chain mean, the gains, the bypass fade
    // and the conversions.
    parameters.setValue (ParameterIds::slope, static_cast<float> (state.range (0)));
    parameters.setValue (ParameterIds::start, 160.0f);
    parameters.setValue (ParameterIds::end, 2500.0f);
    parameters.setValue (ParameterIds::resonance, 50.0f);
    parameters.setValue (ParameterIds::attack, 10.0f);
    parameters.setValue (ParameterIds::release, 30.0f);
    prepare (processor);

    constexpr int numBlocks = 93; // about one second, as in the engine benchmark
    const auto signal = makeSignal (numBlocks);
    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;
    int block = 0;

    for (auto _ : state)
    {
        for (int channel = 0; channel < 4; ++channel)
            buffer.copyFrom (channel, 0, signal, channel, block * blockSize, blockSize);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        block = (block + 1) % numBlocks;
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    // Nanoseconds per stereo frame: the inverted rate of frames scaled to nanoseconds.
    state.counters["ns_per_frame"] =
        benchmark::Counter (static_cast<double> (blockSize) * 1e-9,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/** One hand-over of all thirteen parameters into the engine and the gains; only the hand-over
    is timed, not the setting that queues the parameters. */
void handOverAllParameters (benchmark::State& state)
{
    Template01AudioProcessor processor;
    auto& parameters = processor.parameterManager;
    prepare (processor);
    // Set and dispatched before the loop, so the lock change is not in the first measurement. The
    // loop skips this parameter, which keeps the chosen value throughout.
    parameters.setValue (ParameterIds::lock, static_cast<float> (state.range (0)));
    parameters.dispatchPendingChanges();

    float normalised = 0.3f;

    for (auto _ : state)
    {
        // Alternates between 0.6 and 0.3, so each round asks for a different value than the one
        // before.
        normalised = normalised < 0.5f ? 0.6f : 0.3f;
        for (const auto& row : parameterTable())
            if (row.id != ParameterIds::lock)
                parameters.setValueNormalised (row.id, normalised);

        const auto start = std::chrono::steady_clock::now();
        parameters.dispatchPendingChanges();
        const auto end = std::chrono::steady_clock::now();

        // Passes the time in seconds; the library uses it because the registration asks for manual
        // time.
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
    }
}
} // namespace

BENCHMARK (processorBlock)->ArgName ("slope")->Arg (0)->Arg (3);
BENCHMARK (handOverAllParameters)->ArgName ("lock")->Arg (0)->Arg (1)->UseManualTime();
