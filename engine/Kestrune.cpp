#include "Kestrune.h"

#include "QuadFilter.h"
#include "VectorMath.h"

#include <cmath>

namespace
{
/** values[i] = function (values[i]) over a run: four at a time from the vector maths where they
    are used, otherwise one C library call per value. */
template <typename Scalar>
void transformRun (
    bool useVectorMaths, void (*vectorRun) (double*, int) noexcept, Scalar scalar, double* values, int count) noexcept
{
    if (useVectorMaths)
    {
        vectorRun (values, count);
        return;
    }

    for (int i = 0; i < count; ++i)
        values[i] = scalar (values[i]);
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
    features = supportedBlockPathFeatures();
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
    // processor overlaps them instead of waiting for each in turn, and the arithmetic between
    // them runs in vector registers. Every value is computed by the same operations in the same
    // order, so the output does not change by a bit; only vector maths (see BlockPathFeatures)
    // moves the last bits of the logarithms, powers, sines and cosines.
    //
    // Each filter publishes its coefficients for the response query once per run instead of once
    // per sample, when its lock is free at that moment: the query sees one complete set, one run
    // old, or older while queries keep the lock busy.
    for (int runStart = 0; runStart < numSamples; runStart += runLength)
    {
        const int count = numSamples - runStart < runLength ? numSamples - runStart : runLength;
        double* const l = left + runStart;
        double* const r = right + runStart;
        const double* const s = sidechainLevels + runStart;
        const double* const second = numInputChannels == 2 ? r : l; // a mono input feeds both filter channels

        if (filtersStepAlike())
        {
            processRun (l, r, second, s, count);
        }
        else
        {
            for (int i = 0; i < count; ++i)
                process (l[i], r[i], s[i], numInputChannels);
        }
    }
}

Kestrune::BlockPathFeatures Kestrune::supportedBlockPathFeatures() noexcept
{
    BlockPathFeatures supported;
    supported.avxFilter = QuadFilter::hasAvx();
#if KESTRUNE_VECTOR_MATH
    supported.vectorMath = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#endif
    return supported;
}

void Kestrune::setBlockPathFeatures (BlockPathFeatures wanted) noexcept
{
    const auto supported = supportedBlockPathFeatures();
    features.avxFilter = wanted.avxFilter && supported.avxFilter;
    features.vectorMath = wanted.vectorMath && supported.vectorMath;
}

bool Kestrune::filtersStepAlike() noexcept
{
    // The engine gives both cascades the same sample rate, q and slope, so they share the
    // cutoff terms and the slope weights; anything else takes the per-sample path.
    return !highpass.isLowpass() && lowpass.isLowpass() && highpass.getSampleRate() == lowpass.getSampleRate() &&
           highpass.getBandwidthTerms() == lowpass.getBandwidthTerms() &&
           highpass.getSlopeSelector().stepsLike (lowpass.getSlopeSelector());
}

void Kestrune::processRun (double* l, double* r, const double* second, const double* s, int count) noexcept
{
    RunScratch run;
    const auto at = [] (int i) { return static_cast<std::size_t> (i); };

    // The glides that do not depend on the signal.
    sidechainSmoother.processRun (sidechain ? 1.0 : 0.0, run.sidechainMix.data(), count);
    biasGain.gainRun (run.bias.data(), count);
    flipSmoother.processRun (flip ? 1.0 : 0.0, run.flipMix.data(), count);
    typeSmoother.processRun (type.load (std::memory_order_relaxed) == 1 ? 1.0 : 0.0, run.typeMix.data(), count);

    // One slope-weight step serves both cascades, which always step alike.
    auto& weights = highpass.getSlopeSelector();
    std::array<double*, SlopeSelector::numStages> weightRuns {};
    for (std::size_t stage = 0; stage < weightRuns.size(); ++stage)
        weightRuns[stage] = run.weights[stage].data();
    weights.weightRuns (weightRuns.data(), count);
    lowpass.getSlopeSelector() = weights;

    // Detector and envelope, with the logarithm and the power of two in loops of their own.
    for (int i = 0; i < count; ++i)
        l[i] = finiteOrZero (l[i]);
    if (second == r)
        for (int i = 0; i < count; ++i)
            r[i] = finiteOrZero (r[i]);
    for (int i = 0; i < count; ++i)
        run.level[at (i)] = detectLevel (l[i], second[i], s[i], run.sidechainMix[at (i)], run.bias[at (i)]);
    for (int i = 0; i < count; ++i)
        run.logarithm[at (i)] = std::abs (run.level[at (i)]);
    transformRun (
        features.vectorMath,
        VectorMath::log10Run,
        [] (double x) { return std::log10 (x); },
        run.logarithm.data(),
        count);
    for (int i = 0; i < count; ++i)
        run.level[at (i)] = levelToEnvelopeTarget (run.level[at (i)], run.logarithm[at (i)]);
    envelope.processRun (run.level.data(), count);
    for (int i = 0; i < count; ++i)
        run.cutoff[at (i)] = sweepPosition (run.level[at (i)], run.flipMix[at (i)]);
    transformRun (
        features.vectorMath, VectorMath::exp2Run, [] (double x) { return std::exp2 (x); }, run.cutoff.data(), count);
    for (int i = 0; i < count; ++i)
        run.cutoff[at (i)] = sweepToCutoffOfPower (run.cutoff[at (i)]);
    for (int i = 0; i < count; ++i)
        cutoffSmoother.process (run.cutoff[at (i)]);

    // Coefficients: the cutoff's angle, its sine and cosine, then the divisions of both types.
    for (int i = 0; i < count; ++i)
        run.sinW0[at (i)] = highpass.cutoffAngle (run.cutoff[at (i)]);
    if (features.vectorMath)
    {
        VectorMath::sinCosRun (run.sinW0.data(), run.cosW0.data(), run.sinW0.data(), count);
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            const double w0 = run.sinW0[at (i)];
            run.sinW0[at (i)] = std::sin (w0);
            run.cosW0[at (i)] = std::cos (w0);
        }
    }
    // Every chain's terms computed anew: slopes that share a q give the same values.
    const auto& bandwidthTerms = highpass.getBandwidthTerms();
    for (std::size_t chain = 0; chain < bandwidthTerms.size(); ++chain)
    {
        auto& sets = run.chains[chain];
        const QuadFilter::ChainSets out { sets.a1.data(),         sets.a2.data(),        sets.highpassB0.data(),
                                          sets.highpassB1.data(), sets.lowpassB0.data(), sets.lowpassB1.data() };
        if (features.avxFilter)
            QuadFilter::makeChainSetsAvx (count, run.sinW0.data(), run.cosW0.data(), bandwidthTerms[chain], out);
        else
            QuadFilter::makeChainSetsSse2 (count, run.sinW0.data(), run.cosW0.data(), bandwidthTerms[chain], out);
    }

    filterRun (run, l, r, second, count);

    analyser.pushMidSamples (l, r, count);

    const auto last = at (count - 1);
    const auto lastTerms = highpass.makeCutoffTerms (run.cutoff[last], run.sinW0[last], run.cosW0[last]);
    highpass.publishCoefficients (run.cutoff[last], highpass.completeCoefficients (lastTerms));
    lowpass.publishCoefficients (run.cutoff[last], lowpass.completeCoefficients (lastTerms));
}

void Kestrune::filterRun (const RunScratch& scratch, double* l, double* r, const double* second, int count) noexcept
{
    static_assert (runLength <= QuadFilter::maxRunLength, "the kernel keeps a run's outputs on the stack");
    QuadFilter::Run run;
    run.count = count;
    run.left = l;
    run.right = second;
    for (std::size_t chain = 0; chain < scratch.chains.size(); ++chain)
    {
        const auto& sets = scratch.chains[chain];
        run.highpassB0[chain] = sets.highpassB0.data();
        run.highpassB1[chain] = sets.highpassB1.data();
        run.lowpassB0[chain] = sets.lowpassB0.data();
        run.lowpassB1[chain] = sets.lowpassB1.data();
        run.a1[chain] = sets.a1.data();
        run.a2[chain] = sets.a2.data();
    }
    run.runawayLevel = BiquadCascade::runawayLevel;
    for (std::size_t stage = 0; stage < scratch.weights.size(); ++stage)
        run.weights[stage] = scratch.weights[stage].data();
    run.typeMix = scratch.typeMix.data();
    run.outLeft = l;
    run.outRight = r;

    // The cascades' states in the kernel's lanes: high-pass left and right, low-pass left and right.
    QuadFilter::State state;
    auto& highpassStages = highpass.getStages();
    auto& lowpassStages = lowpass.getStages();
    using Member = StereoVector StereoBiquadStage::*;
    const std::array<Member, 4> members {
        &StereoBiquadStage::x1, &StereoBiquadStage::x2, &StereoBiquadStage::y1, &StereoBiquadStage::y2
    };
    const std::array<double (*)[QuadFilter::numLanes], 4> rows { state.x1, state.x2, state.y1, state.y2 };

    const auto gatherStates = [&]
    {
        for (std::size_t stage = 0; stage < highpassStages.size(); ++stage)
            for (std::size_t k = 0; k < members.size(); ++k)
            {
                (highpassStages[stage].*members[k]).store (rows[k][stage]);
                (lowpassStages[stage].*members[k]).store (rows[k][stage] + 2);
            }
    };

    gatherStates();
    const bool filtered = features.avxFilter ? QuadFilter::filterAvx (run, state) : QuadFilter::filterSse2 (run, state);

    if (!filtered)
    {
        // A cascade ran away within the run: again, in order, from the states it started with.
        gatherStates();
        if (features.avxFilter)
            QuadFilter::filterInOrderAvx (run, state);
        else
            QuadFilter::filterInOrderSse2 (run, state);
    }

    for (std::size_t stage = 0; stage < highpassStages.size(); ++stage)
        for (std::size_t k = 0; k < members.size(); ++k)
        {
            highpassStages[stage].*members[k] = StereoVector::load (rows[k][stage]);
            lowpassStages[stage].*members[k] = StereoVector::load (rows[k][stage] + 2);
        }
}

double Kestrune::nextCutoff (double b, double c, double sidechainLevel) noexcept
{
    double f = sweepToCutoff (followEnvelope (levelToEnvelopeTarget (detectLevel (b, c, sidechainLevel))));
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
