#include "OrvaneCurve.h"
#include "OrvaneAnalyserDisplay.h"
#include "Template01AudioProcessor.h"
#include "Template01AudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

// What the editor costs: the paint of the whole window at 1x and 3x, the two displays alone,
// and the block callback while another thread asks the engine for its response without pause,
// as the response curve does for every point it draws.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Stereo noise on the main input; a side-chain pair of silence. */
void fillNoise (juce::AudioBuffer<float>& block, std::mt19937& random)
{
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    block.clear();

    for (int sample = 0; sample < block.getNumSamples(); ++sample)
    {
        const float value = noise (random);
        block.setSample (0, sample, value);
        block.setSample (1, sample, value);
    }
}

/** A processor that has run a second of noise, so that its spectrum and response are live. */
struct LiveProcessor
{
    LiveProcessor()
    {
        processor.parameterManager.setValue ("RESONANCE_ID", 60.0f);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        for (int index = 0; index < 94; ++index)
            runBlock();
    }

    void runBlock()
    {
        fillNoise (block, random);
        processor.processBlock (block, midi);
    }

    Template01AudioProcessor processor;
    juce::AudioBuffer<float> block { 4, blockSize };
    juce::MidiBuffer midi;
    std::mt19937 random { 7 };
};

/** One frame of the whole editor at the scale, painted into an image. */
void paintWholeEditor (benchmark::State& state)
{
    LiveProcessor live;
    live.processor.parameterManager.setStateProperty ("scale_fac_id", static_cast<double> (state.range (0)));
    Template01AudioProcessorEditor editor (live.processor);
    juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (frame);
        editor.paintEntireComponent (g, true);
    }
}

/** One frame of the spectrum and the response curve, where they lie in the editor, at the scale. */
void paintBothDisplays (benchmark::State& state)
{
    LiveProcessor live;
    OrvaneSpectrum spectrum (&live.processor.engine);
    OrvaneCurve curve (&live.processor.engine);
    spectrum.setBounds (1, 0, 383, 150);
    curve.setBounds (0, 0, 386, 150);

    const auto scale = static_cast<float> (state.range (0));
    juce::Image frame (juce::Image::ARGB, juce::roundToInt (386 * scale), juce::roundToInt (150 * scale), true);

    for (auto _ : state)
    {
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        spectrum.paintEntireComponent (g, true);
        curve.paintEntireComponent (g, true);
    }
}

/** The block callback, alone or beside a thread that queries the response without pause. */
void processorBlockBesideResponseQueries (benchmark::State& state)
{
    LiveProcessor live;
    std::atomic<bool> stopping { false };
    std::thread queries;

    // 1: the queries; 2: a thread as busy with the same arithmetic that never touches the engine,
    // to tell what the queries cost from what any busy neighbour costs.
    if (state.range (0) != 0)
        queries = std::thread (
            [&, touchesEngine = state.range (0) == 1]
            {
                OrvaneCurve::DataSource& source = live.processor.engine;
                double frequency = 20.0;
                while (!stopping.load (std::memory_order_relaxed))
                {
                    if (touchesEngine)
                        benchmark::DoNotOptimize (source.getResponseDb (frequency));
                    else
                        benchmark::DoNotOptimize (20.0 * std::log10 (std::cos (frequency) + 2.0));
                    frequency = frequency > 20000.0 ? 20.0 : frequency * 1.02;
                }
            });

    for (auto _ : state)
    {
        live.runBlock();
        benchmark::DoNotOptimize (live.block.getReadPointer (0));
    }

    stopping.store (true);
    if (queries.joinable())
        queries.join();

    state.counters["ns_per_frame"] =
        benchmark::Counter (static_cast<double> (blockSize) * 1e-9,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (paintWholeEditor)->ArgName ("scale")->Arg (1)->Arg (3)->Unit (benchmark::kMillisecond);
BENCHMARK (paintBothDisplays)->ArgName ("scale")->Arg (1)->Arg (3)->Unit (benchmark::kMillisecond);
BENCHMARK (processorBlockBesideResponseQueries)->ArgName ("queries")->Arg (0)->Arg (1)->Arg (2)->UseRealTime();
