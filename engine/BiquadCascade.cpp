/*
 * Rebuilds the filter's coefficients when a parameter changes and computes its magnitude response.
 * Each setter stores its value first and ends in publishResponseSet(), so the response query never
 * reads the live coefficients. The query takes its own copy of the published set, which keeps the
 * lock held for the copying and not for the mathematics.
 */
#include "BiquadCascade.h"

#include <cmath>
#include <thread>

namespace
{
// ln 2 as the single-precision logarithm gives it, widened to double.
const double ln2Single = static_cast<double> (std::log (2.0f));

constexpr double minimumPowerRatio = 1e-24;
} // namespace

BiquadCascade::BiquadCascade() noexcept
{
    updateBandwidthTerms();
}

void BiquadCascade::setSampleRate (double newSampleRate) noexcept
{
    slopeSelector.setSampleRate (newSampleRate);
    sampleRate = newSampleRate;
    // The cutoff is stored as requested and limited only on use: 20 kHz acts as about 10 kHz at a
    // rate of 22.05 kHz, and in full again at 44.1 kHz.
    updateCoefficients();
}

void BiquadCascade::setQ (double newQ) noexcept
{
    setSlopeQs ({ newQ, newQ, newQ, newQ });
}

void BiquadCascade::setSlopeQs (const std::array<double, numSlopes>& newQs) noexcept
{
    qs = newQs;
    // Must come before updateCoefficients(), which reads these terms.
    updateBandwidthTerms();
    updateCoefficients();
}

void BiquadCascade::setLowpass (bool shouldBeLowpass) noexcept
{
    lowpass = shouldBeLowpass;
    updateCoefficients();
}

void BiquadCascade::setSlope (int newSlope) noexcept
{
    slopeSelector.setSlope (newSlope);
    publishResponseSet();
}

void BiquadCascade::updateBandwidthTerms() noexcept
{
    // Each q must be above 0, as it divides here. A q of 0.5 gives sinh (ln 2) = 0.75.
    for (std::size_t s = 0; s < qs.size(); ++s)
        bandwidthTerms[s] = std::sinh (ln2Single * 0.5 * (1.0 / qs[s]));
}

double BiquadCascade::getResponseDb (double frequency) const noexcept
{
    const ResponseSet set = readResponseSet();

    const double w = frequency / set.sampleRate * twoPi;
    const double cosW = std::cos (w);
    const double cos2W = std::cos (2.0 * w);

    const auto& s = set.coefficients;
    // The squared magnitude of b0 + b1 z^-1 + b2 z^-2 on the unit circle, multiplied out; at w = 0
    // it is (b0 + b1 + b2) squared.
    const double numerator =
        s.b0 * s.b0 + s.b1 * s.b1 + s.b2 * s.b2 + 2.0 * (s.b0 * s.b1 + s.b1 * s.b2) * cosW + 2.0 * s.b0 * s.b2 * cos2W;
    const double denominator = 1.0 + s.a1 * s.a1 + s.a2 * s.a2 + 2.0 * (s.a1 + s.a1 * s.a2) * cosW + 2.0 * s.a2 * cos2W;

    // At a zero of the filter the power ratio is 0, or slightly negative through rounding; it is
    // kept at -240 dB per section so that the display never receives infinity or NaN.
    double powerRatio = numerator / denominator;
    // Written as a negated test so that NaN is caught too.
    if (!(powerRatio >= minimumPowerRatio))
        powerRatio = minimumPowerRatio;

    // The stages of a chain are identical, so their decibels add: at the floor, slope 3 gives 4 *
    // -240 = -960 dB.
    return 20.0 * std::log10 (std::sqrt (powerRatio)) * static_cast<double> (set.slope + 1);
}

BiquadCascade::ResponseSet BiquadCascade::readResponseSet() const noexcept
{
    for (;;)
    {
        if (coefficientLock.try_lock())
        {
            const ResponseSet copy = responseSet;
            coefficientLock.unlock();
            return copy;
        }

        std::this_thread::yield();
    }
}

BiquadSection BiquadCascade::getSection (int index) const noexcept
{
    constexpr std::size_t fourStageChain = numSlopes - 1;
    // 3 * 4 / 2 = 6 stages precede the chain of four; index 5 therefore reads stage 7, right lane.
    constexpr std::size_t firstStage = fourStageChain * (fourStageChain + 1) / 2;
    const auto& stage = stages[firstStage + static_cast<std::size_t> (index % numSlopes)];
    const bool left = index < numSlopes;
    const auto lane = [left] (StereoVector v) { return left ? v.left() : v.right(); };
    const auto& set = coefficients[fourStageChain];

    BiquadSection section;
    section.a1 = set.a1;
    section.a2 = set.a2;
    section.b0 = set.b0;
    section.b1 = set.b1;
    section.b2 = set.b2;
    section.x1 = lane (stage.x1);
    section.x2 = lane (stage.x2);
    section.y1 = lane (stage.y1);
    section.y2 = lane (stage.y2);
    return section;
}
