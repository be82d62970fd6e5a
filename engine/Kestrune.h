#pragma once

#include "Analyser.h"
#include "BiquadCascade.h"
#include "EnvelopeFollower.h"
#include "OrvaneDisplaySources.h"
#include "SmoothedGain.h"
#include "Smoother.h"

#include <array>
#include <atomic>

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
        process() once per sample. The right channel is read only when there are two input
        channels, and written always. */
    void processBlock (
        double* left, double* right, const double* sidechainLevels, int numInputChannels, int numSamples) noexcept;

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

    /** The filter and mixing steps of one sample, with each filter's coefficient set. */
    void filterAndMix (double& left,
                       double& right,
                       double b,
                       double c,
                       const BiquadCascade::SlopeCoefficients& highpassSet,
                       const BiquadCascade::SlopeCoefficients& lowpassSet) noexcept;

    /** Samples per run of the staged block path; the stages keep their terms on the stack. */
    static constexpr int runLength = 32;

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
};
