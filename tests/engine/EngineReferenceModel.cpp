/*
 * Turns each input pair into an output pair by measuring its level, mapping that to a cutoff and
 * filtering with a high-pass and a low-pass cascade side by side. The level runs through bias
 * gain, clamp, envelope and flip glide to the cutoff, which sets both cascades before they run.
 * Type, slope, flip and side-chain switches act through smoothers that step once per process call,
 * and prepare gives those smoothers their sample rate, so it belongs before the first sample.
 */
#include "EngineReferenceModel.h"

#include <cmath>

ReferenceEngine::Cascade::Cascade()
{
    // All four weights start at 0, so even the selected chain fades in after construction.
    for (auto& w : weights)
    {
        w.setTimeMs (250.0);
        w.setCurrentValue (0.0);
    }
}

void ReferenceEngine::Cascade::setCoefficients (double cutoff, double rate)
{
    // At 44100 Hz the limit is 20003.76 Hz, so a 20000 Hz cutoff passes unchanged; at 32000 Hz it
    // becomes 14515.2 Hz.
    const double limited = std::min (cutoff, rate * 0.4536);
    const double w0 = limited * 6.283185307179586 / rate;
    // The logarithm is taken in single precision and then widened; a double-precision value would
    // alter the low bits and could break the exact match.
    const double L = static_cast<double> (std::log (2.0f));

    for (std::size_t chain = 0; chain < 4; ++chain)
    {
        const double s = std::sinh (L * 0.5 * (1.0 / q[chain]));
        const double alpha = std::sin (w0) * s;
        const double c = std::cos (w0);
        const double a0 = 1.0 + alpha;

        // Chain 2 covers stages 3 to 5, that is sections 6 to 11, all with the same coefficients.
        for (std::size_t stage = chain * (chain + 1) / 2; stage <= chain * (chain + 1) / 2 + chain; ++stage)
            for (auto* section : { &sections[2 * stage], &sections[2 * stage + 1] })
            {
                section->b0 = section->b2 = (lowpass ? (1.0 - c) : (1.0 + c)) * 0.5 / a0;
                section->b1 = lowpass ? (1.0 - c) / a0 : -(1.0 + c) / a0;
                section->a1 = c * (-2.0) / a0;
                section->a2 = (1.0 - alpha) / a0;
            }
    }
}

void ReferenceEngine::Cascade::process (double& left, double& right)
{
    std::array<double, 4> chainLeft {}, chainRight {};
    std::size_t stage = 0;
    for (std::size_t chain = 0; chain < 4; ++chain)
    {
        double l = left, r = right;
        for (std::size_t n = 0; n <= chain; ++n, ++stage)
        {
            l = sections[2 * stage].process (l);
            r = sections[2 * stage + 1].process (r);
        }
        chainLeft[chain] = l;
        chainRight[chain] = r;
    }

    double sumLeft = 0.0, sumRight = 0.0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        double w = (slope == static_cast<int> (i)) ? 1.0 : 0.0;
        // Replaces w with its smoothed value. Every weight steps on every sample, so a slope
        // change crossfades between chains that have been running all along.
        weights[i].process (w);
        sumLeft += w * chainLeft[i];
        sumRight += w * chainRight[i];
    }
    left = sumLeft;
    right = sumRight;
}

ReferenceEngine::ReferenceEngine()
{
    highpass.lowpass = false;
    envelope.initCoefficients();
    for (auto* s : { &sidechainSmoother, &flipSmoother, &typeSmoother })
    {
        s->setCurrentValue (0.0);
        s->setTimeMs (20.0);
    }
    cutoffSmoother.setCurrentValue (0.0);
    cutoffSmoother.setTimeMs (1.0);
    envelope.setAttackMs (0.0);
    envelope.setReleaseMs (0.0);
}

void ReferenceEngine::prepare (double rate)
{
    sampleRate = rate;
    for (auto* cascade : { &highpass, &lowpass })
        for (auto& w : cascade->weights)
            w.setSampleRate (rate);
    biasGain.setSampleRate (rate);
    envelope.setSampleRate (rate);
    for (auto* s : { &sidechainSmoother, &flipSmoother, &typeSmoother, &cutoffSmoother })
        s->setSampleRate (rate);
}

void ReferenceEngine::setSlope (int newSlope)
{
    slope = highpass.slope = lowpass.slope = newSlope;
    updateQ();
}

void ReferenceEngine::setResonance (double percent)
{
    resonance = percent;
    updateQ();
}

void ReferenceEngine::setRelease (double percent)
{
    envelope.setReleaseMs (std::pow (percent / 100.0, 4.0) * 9999.0 + 1.0);
}

// Until setSlope or setResonance first calls this, q stays at 0.5 although resonance starts at 50.
void ReferenceEngine::updateQ()
{
    for (std::size_t s = 0; s < 4; ++s)
        highpass.q[s] = lowpass.q[s] = resonance / static_cast<double> (s + 1) / 100.0 * 4.5 + 0.5;
}

void ReferenceEngine::process (double& left, double& right, double s, int n)
{
    const double b = left;
    const double c = n == 2 ? right : b;

    double d = sidechain ? 1.0 : 0.0;
    sidechainSmoother.process (d);
    const double g = biasGain.nextGain();
    double x = ((std::abs (c) + std::abs (b)) * 0.5 * (1.0 - d) + d * std::abs (s)) * g;
    x = x < 1.0 ? x : 1.0;
    x = x > 0.0 ? x : 0.0;
    const double level = std::pow (10.0, -96.0 / 20.0) > x ? -96.0 : 20.0 * std::log10 (std::abs (x));
    // Maps -96 dB to 0, -48 dB to 0.5 and 0 dB to 1.
    double e = 1.0 - level / -96.0;
    envelope.process (e);

    double t = flip ? 1.0 : 0.0;
    flipSmoother.process (t);
    const double w = (1.0 - t) * e + (1.0 - e) * t;
    // For 20 to 20000 Hz and w = 0.5, A is about 9.966 and f about 632.46 Hz. A start of 0 skips
    // the division and gives f = 0.
    const double A = start > 0.0 ? std::log2 (end / start) : 1.0;
    double f = std::exp2 (w * A) * start;
    cutoffSmoother.process (f);

    highpass.setCoefficients (f, sampleRate);
    lowpass.setCoefficients (f, sampleRate);

    double hl = b, hr = c, ll = b, lr = c;
    highpass.process (hl, hr);
    lowpass.process (ll, lr);

    double D = type == 1 ? 1.0 : 0.0;
    typeSmoother.process (D);
    left = (1.0 - D) * ll + D * hl;
    right = (1.0 - D) * lr + D * hr;
}
