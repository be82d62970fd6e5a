#pragma once

#include "Analyser.h"
#include "BiquadCascade.h"
#include "EnvelopeFollower.h"
#include "OrvaneDisplaySources.h"
#include "SmoothedGain.h"
#include "Smoother.h"

#include <array>
#include <atomic>
#include <cmath>

/** The engine: detects the level of the input or side-chain, follows it with an attack/release
    envelope, sweeps the cutoff of a low-pass and a high-pass cascade exponentially between a
    start and an end frequency, crossfades the two by the filter type and feeds the analyser.

    It is the data source of both displays. The displays' reads run on the message thread:
    the type and the analyser's sample rate are atomics, the published magnitudes are handed
    over by the analyser, and each filter publishes its coefficients under a mutex of its own that
    the audio thread only tries. */
class Kestrune
    : public OrvaneSpectrumDataSource
    , public OrvaneCurveDataSource
{
public:
    static constexpr double floorDb = -96.0;

    Kestrune();
    ~Kestrune() override = default;

    Kestrune (const Kestrune&) = delete;
    Kestrune& operator= (const Kestrune&) = delete;

    /** Pushes a sample rate into both filters, the smoothers, the envelope and the analyser. */
    void prepare (double sampleRate) noexcept;

    /** Processes one stereo sample in place, with the side-chain level (a mean absolute value)
        and the number of main input channels (a mono input feeds both filter channels). An
        input or side-chain sample that is not finite counts as 0; the output is always finite. */
    void process (double& left, double& right, double sidechainLevel, int numInputChannels) noexcept;

    /** Processes a run of stereo samples in place; the result is bit for bit that of calling
        process() once per sample, or within the bounds of BlockPathFeatures with vector maths.
        The right channel is read only when there are two input channels, and written always. */
    void processBlock (
        double* left, double* right, const double* sidechainLevels, int numInputChannels, int numSamples) noexcept;

    /** What the block path uses beyond SSE2. With the AVX filter kernel alone the output is
        the per-sample path's bit for bit; vector maths (glibc's libmvec, four lanes at a time)
        takes the logarithm, the power of two, the sine and the cosine within a few units in
        their last place, which moves the output by far less than the float output's resolution. */
    struct BlockPathFeatures
    {
        bool avxFilter = false;
        bool vectorMath = false;
    };

    /** The features this processor supports, which a new engine uses. */
    static BlockPathFeatures supportedBlockPathFeatures() noexcept;

    /** Chooses the features the block path uses, as far as this processor supports them. */
    void setBlockPathFeatures (BlockPathFeatures wanted) noexcept;
    BlockPathFeatures getBlockPathFeatures() const noexcept { return features; }

    void setStart (double hz) noexcept;
    void setEnd (double hz) noexcept;
    void setType (int newType) noexcept;
    void setSidechain (bool shouldUseSidechain) noexcept;
    void setFlip (bool shouldFlip) noexcept;
    void setSlope (int newSlope) noexcept;
    void setResonance (double percent) noexcept;
    void setAttack (double percent) noexcept;
    void setRelease (double percent) noexcept;
    void setBias (double percent) noexcept;

    /** Sets both filters' q from the resonance: for each slope's chain the q of that slope. */
    void updateFilters() noexcept;

    int getFFTSize() override;
    int getSampleRate() override;
    float getBinDb (int bin) override;
    double getResponseDb (double frequencyHz) override;

    // Read access for tests and benchmarks.
    double getStart() const noexcept { return startFrequency; }
    double getEnd() const noexcept { return endFrequency; }
    int getType() const noexcept { return type.load (std::memory_order_relaxed); }
    int getSlope() const noexcept { return slope; }
    double getResonance() const noexcept { return resonance; }
    double getCutoff() const noexcept { return cutoffSmoother.getCurrentValue(); }
    const BiquadCascade& getHighpass() const noexcept { return highpass; }
    const BiquadCascade& getLowpass() const noexcept { return lowpass; }
    const EnvelopeFollower& getEnvelope() const noexcept { return envelope; }
    const SmoothedGain& getBiasGain() const noexcept { return biasGain; }
    const SpectrumAnalyser& getAnalyser() const noexcept { return analyser; }

private:
    /** The sweep range in octaves; depends only on start and end, so it is kept up to date by their setters. */
    void updateSweepOctaves() noexcept;

    /** The detector and envelope steps of one sample, up to the smoothed cutoff in Hz. */
    double nextCutoff (double b, double c, double sidechainLevel) noexcept;

    /** An input sample that is not finite counts as silence, so that it never reaches a filter. */
    static double finiteOrZero (double sample) noexcept { return std::isfinite (sample) ? sample : 0.0; }

    /** Detection: main input or side-chain, crossfaded, then the bias gain; clamped to 0..1. */
    double detectLevel (double b, double c, double sidechainLevel) noexcept
    {
        double d = sidechain ? 1.0 : 0.0;
        sidechainSmoother.process (d);
        return detectLevel (b, c, sidechainLevel, d, biasGain.nextGain());
    }

    /** Detection with the side-chain crossfade d and the bias gain g of the sample. */
    static double detectLevel (double b, double c, double sidechainLevel, double d, double g) noexcept
    {
        const double s = std::abs (finiteOrZero (sidechainLevel));
        double x = ((std::abs (c) + std::abs (b)) * 0.5 * (1.0 - d) + d * s) * g;
        x = (x < 1.0 ? x : 1.0);
        return (x > 0.0 ? x : 0.0);
    }

    /** The level in dB above the floor, as the envelope's target: 0 at the floor, 1 at 0 dB. */
    double levelToEnvelopeTarget (double x) const noexcept
    {
        return levelToEnvelopeTarget (x, floorGain > x ? 0.0 : std::log10 (std::abs (x)));
    }

    /** The same with the logarithm of |x|, which is not used at and below the floor. */
    double levelToEnvelopeTarget (double x, double log10OfX) const noexcept
    {
        // Both sides are computed, so that a loop of these needs no branch.
        const double levelAboveFloor = 20.0 * log10OfX;
        const double level = floorGain > x ? floorDb : levelAboveFloor;
        return 1.0 - level / floorDb;
    }

    /** The envelope, flipped or not, as a position on the sweep in octaves above the start. */
    double followEnvelope (double e) noexcept
    {
        envelope.process (e);
        double t = flip ? 1.0 : 0.0;
        flipSmoother.process (t);
        return sweepPosition (e, t);
    }

    /** The position on the sweep of an envelope value e with the flip crossfade t. */
    double sweepPosition (double e, double t) const noexcept { return ((1.0 - t) * e + (1.0 - e) * t) * sweepOctaves; }

    /** The cutoff in Hz of a position on the sweep, before the cutoff smoother. */
    double sweepToCutoff (double octaves) const noexcept { return sweepToCutoffOfPower (std::exp2 (octaves)); }

    /** The same from the power of two of the position. */
    double sweepToCutoffOfPower (double powerOfTwo) const noexcept { return powerOfTwo * startFrequency; }

    /** Samples per run of the staged block path; the stages keep their terms on the stack. */
    static constexpr int runLength = 64;

    /** Terms of one run of the staged block path, one value per sample. */
    struct RunScratch
    {
        using Values = std::array<double, runLength>;
        Values sidechainMix, bias, flipMix, typeMix;
        Values level, logarithm, cutoff, sinW0, cosW0;

        /** The coefficient sets of one slope's chain. */
        struct Chain
        {
            Values a1, a2, highpassB0, highpassB1, lowpassB0, lowpassB1;
        };
        std::array<Chain, BiquadCascade::numSlopes> chains;
        std::array<Values, SlopeSelector::numStages> weights;
    };

    /** True when both cascades share their cutoff terms and slope weights (the engine keeps them so). */
    bool filtersStepAlike() noexcept;

    /** One run of the staged block path, at most runLength samples. */
    void processRun (double* l, double* r, const double* second, const double* s, int count) noexcept;

    /** The filter and mixing steps of a run, both cascades together. */
    void filterRun (const RunScratch& run, double* l, double* r, const double* second, int count) noexcept;

    /** The filter and mixing steps of one sample, with each filter's coefficient set. */
    void filterAndMix (double& left,
                       double& right,
                       double b,
                       double c,
                       const BiquadCascade::SlopeCoefficients& highpassSet,
                       const BiquadCascade::SlopeCoefficients& lowpassSet) noexcept;

    double startFrequency = 20.0;
    double endFrequency = 20000.0;
    std::atomic<int> type { 1 };
    bool sidechain = false;
    bool flip = false;
    int slope = 0;
    double resonance = 50.0;
    double floorGain = 0.0;
    BiquadCascade highpass;
    BiquadCascade lowpass;
    EnvelopeFollower envelope;
    SmoothedGain biasGain;
    Smoother sidechainSmoother;
    Smoother flipSmoother;
    Smoother typeSmoother;
    Smoother cutoffSmoother;
    SpectrumAnalyser analyser;
    double sweepOctaves = 1.0;
    BlockPathFeatures features;
};
