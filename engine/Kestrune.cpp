#include "Kestrune.h"

#include <cmath>

namespace
{
/** An input sample that is not finite counts as silence, so that it never reaches a filter. */
double finiteOrZero (double sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0;
}
} // namespace

Kestrune::Kestrune()
{
    floorGain = std::pow (10.0, floorDb / 20.0);

    highpass.setLowpass (false);
    highpass.setSlope (0);
    highpass.setQ (0.5);
    highpass.setCutoff (20.0);

    lowpass.setLowpass (true);
    lowpass.setSlope (0);
    lowpass.setQ (0.5);
    lowpass.setCutoff (20000.0);

    envelope.initCoefficients();
    envelope.setCurrentValue (0.0);
    envelope.setAttackMs (0.0);
    envelope.setReleaseMs (0.0);

    for (auto* smoother : { &sidechainSmoother, &flipSmoother, &typeSmoother })
    {
        smoother->setCurrentValue (0.0);
        smoother->setTimeMs (20.0);
    }

    cutoffSmoother.setCurrentValue (0.0);
    cutoffSmoother.setTimeMs (1.0);

    updateSweepOctaves();
}

void Kestrune::prepare (double sampleRate) noexcept
{
    highpass.setSampleRate (sampleRate);
    lowpass.setSampleRate (sampleRate);
    biasGain.setSampleRate (sampleRate);
    envelope.setSampleRate (sampleRate);
    sidechainSmoother.setSampleRate (sampleRate);
    flipSmoother.setSampleRate (sampleRate);
    typeSmoother.setSampleRate (sampleRate);
    cutoffSmoother.setSampleRate (sampleRate);
    analyser.setSampleRate (sampleRate);
}

void Kestrune::process (double& left, double& right, double sidechainLevel, int numInputChannels) noexcept
{
    const double b = finiteOrZero (left);
    const double c = numInputChannels == 2 ? finiteOrZero (right) : b;

    const double f = nextCutoff (b, c, sidechainLevel);

    // Both filters run at one sample rate, so they share the sine and cosine of the cutoff; each
    // publishes its new coefficients for the response query when its lock is free.
    const auto terms = highpass.makeCutoffTerms (f);
    highpass.setCutoff (terms);
    lowpass.setCutoff (terms);

    filterAndMix (left, right, b, c, highpass.getCoefficients(), lowpass.getCoefficients());
}

void Kestrune::processBlock (
    double* left, double* right, const double* sidechainLevels, int numInputChannels, int numSamples) noexcept
{
    // The same steps as process(), taken stage by stage over a short run: within a stage the
    // samples do not depend on each other's logarithms, powers, sines and divisions, so the
    // processor overlaps them instead of waiting for each in turn. Every value is computed by
    // the same operations in the same order, so the output does not change by a bit.
    //
    // Each filter publishes its coefficients for the response query once per run instead of once
    // per sample, when its lock is free at that moment: the query sees one complete set, one run
    // old, or older while queries keep the lock busy.
    std::array<double, runLength> cutoffs;
    std::array<BiquadCascade::SlopeCoefficients, runLength> highpassSets;
    std::array<BiquadCascade::SlopeCoefficients, runLength> lowpassSets;
    const auto at = [] (int i) { return static_cast<std::size_t> (i); };

    for (int runStart = 0; runStart < numSamples; runStart += runLength)
    {
        const int count = numSamples - runStart < runLength ? numSamples - runStart : runLength;
        double* const l = left + runStart;
        double* const r = right + runStart;
        const double* const s = sidechainLevels + runStart;
        const double* const second = numInputChannels == 2 ? r : l; // a mono input feeds both filter channels

        for (int i = 0; i < count; ++i)
        {
            l[i] = finiteOrZero (l[i]);
            if (numInputChannels == 2)
                r[i] = finiteOrZero (r[i]);
            cutoffs[at (i)] = nextCutoff (l[i], second[i], s[i]);
        }

        for (int i = 0; i < count; ++i)
        {
            // Both filters run at one sample rate, so they share the sine and cosine of the cutoff.
            const auto terms = highpass.makeCutoffTerms (cutoffs[at (i)]);
            highpassSets[at (i)] = highpass.makeCoefficients (terms);
            lowpassSets[at (i)] = lowpass.makeCoefficients (terms);
        }

        for (int i = 0; i < count; ++i)
        {
            const double b = l[i];
            const double c = second[i];
            filterAndMix (l[i], r[i], b, c, highpassSets[at (i)], lowpassSets[at (i)]);
        }

        const auto last = at (count - 1);
        highpass.publishCoefficients (cutoffs[last], highpassSets[last]);
        lowpass.publishCoefficients (cutoffs[last], lowpassSets[last]);
    }
}

double Kestrune::nextCutoff (double b, double c, double sidechainLevel) noexcept
{
    // Level detection: main input or side-chain, crossfaded, then the bias gain.
    double d = sidechain ? 1.0 : 0.0;
    sidechainSmoother.process (d);
    const double g = biasGain.nextGain();

    const double s = std::abs (finiteOrZero (sidechainLevel));
    double x = ((std::abs (c) + std::abs (b)) * 0.5 * (1.0 - d) + d * s) * g;
    x = (x < 1.0 ? x : 1.0);
    x = (x > 0.0 ? x : 0.0);

    const double level = floorGain > x ? floorDb : 20.0 * std::log10 (std::abs (x));
    double e = 1.0 - level / floorDb;
    envelope.process (e);

    // The envelope, flipped or not, moves the cutoff exponentially from start to end.
    double t = flip ? 1.0 : 0.0;
    flipSmoother.process (t);
    const double w = (1.0 - t) * e + (1.0 - e) * t;

    double f = std::exp2 (w * sweepOctaves) * startFrequency;
    cutoffSmoother.process (f);
    return f;
}

void Kestrune::filterAndMix (double& left,
                             double& right,
                             double b,
                             double c,
                             const BiquadCascade::SlopeCoefficients& highpassSet,
                             const BiquadCascade::SlopeCoefficients& lowpassSet) noexcept
{
    double hl = b, hr = c;
    highpass.process (highpassSet, hl, hr);
    double ll = b, lr = c;
    lowpass.process (lowpassSet, ll, lr);

    double mix = type.load (std::memory_order_relaxed) == 1 ? 1.0 : 0.0;
    typeSmoother.process (mix);

    left = (1.0 - mix) * ll + mix * hl;
    right = (1.0 - mix) * lr + mix * hr;

    analyser.pushSample ((left + right) * 0.5);
}

void Kestrune::updateSweepOctaves() noexcept
{
    sweepOctaves = startFrequency > 0.0 ? std::log2 (endFrequency / startFrequency) : 1.0;
}

void Kestrune::setStart (double hz) noexcept
{
    startFrequency = hz;
    updateSweepOctaves();
}

void Kestrune::setEnd (double hz) noexcept
{
    endFrequency = hz;
    updateSweepOctaves();
}

void Kestrune::setType (int newType) noexcept
{
    type.store (newType, std::memory_order_relaxed);
}

void Kestrune::setSidechain (bool shouldUseSidechain) noexcept
{
    sidechain = shouldUseSidechain;
}

void Kestrune::setFlip (bool shouldFlip) noexcept
{
    flip = shouldFlip;
}

void Kestrune::setSlope (int newSlope) noexcept
{
    highpass.setSlope (newSlope);
    lowpass.setSlope (newSlope);
    slope = newSlope;
    updateFilters();
}

void Kestrune::setResonance (double percent) noexcept
{
    resonance = percent;
    updateFilters();
}

void Kestrune::setAttack (double percent) noexcept
{
    envelope.setAttackMs (percent / 100.0 * 99.0 + 1.0);
}

void Kestrune::setRelease (double percent) noexcept
{
    envelope.setReleaseMs (std::pow (percent / 100.0, 4.0) * 9999.0 + 1.0);
}

void Kestrune::setBias (double percent) noexcept
{
    biasGain.setDb (percent / 100.0 * 24.0);
}

void Kestrune::updateFilters() noexcept
{
    // Each slope's chain gets the q that the slope has when it is selected, so that a slope
    // change fades between two steady outputs.
    std::array<double, BiquadCascade::numSlopes> qs {};
    for (std::size_t s = 0; s < qs.size(); ++s)
        qs[s] = resonance / static_cast<double> (s + 1) / 100.0 * 4.5 + 0.5;

    highpass.setSlopeQs (qs);
    lowpass.setSlopeQs (qs);
}

int Kestrune::getFFTSize()
{
    return SpectrumAnalyser::fftSize;
}

int Kestrune::getSampleRate()
{
    return static_cast<int> (analyser.getSampleRate());
}

float Kestrune::getBinDb (int bin)
{
    return analyser.getBinDb (bin);
}

double Kestrune::getResponseDb (double frequencyHz)
{
    switch (type.load (std::memory_order_relaxed))
    {
        case 0: return lowpass.getResponseDb (frequencyHz);
        case 1: return highpass.getResponseDb (frequencyHz);
        default: return 24.0;
    }
}
