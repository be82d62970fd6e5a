#pragma once

#include "BiquadSection.h"
#include "SlopeSelector.h"

#include <array>
#include <cmath>
#include <mutex>

/** A stereo resonant low-pass or high-pass filter whose slope (12, 24, 36 or 48 dB per octave)
    crossfades between four chains of one to four identical biquad stages per channel.

    Each chain runs at the q of its own slope, and all four always run, so a slope change fades
    between two outputs that are each already in their steady state: a resonant q meant for one
    stage never reaches a chain of four while the fade still lets that chain through.

    The audio thread keeps its own coefficients, slope and sample rate, and publishes a copy for
    the response query under a mutex that it only ever tries: while a query holds it, the audio
    thread carries on and the next publication hands over the set that is current then. A query
    always sees one complete set, slope and sample rate. */
class BiquadCascade
{
public:
    static constexpr double twoPi = 6.283185307179586;

    /** The highest cutoff that enters the coefficients, as a fraction of the sample rate. Near half
        the sample rate a resonant section's poles lie so close to the unit circle that a cutoff
        jumping ten octaves within the cutoff smoother's millisecond pumps it up without bound
        (at 8 and 11 kHz, with 0.49); at this fraction it stays as bounded as at the usual rates.
        From 44.1 kHz up, the top of the sweep, 20 kHz, lies below it and is not touched. */
    static constexpr double maximumCutoffRatio = 0.4536;

    /** The largest output a chain may reach before it counts as run away: far above anything a
        float input can bring about, far below where the sums and the analyser's squares
        overflow. */
    static constexpr double runawayLevel = 1.0e100;

    BiquadCascade() noexcept;

    /** Sets the sample rate of the slope weights and of the coefficients. */
    void setSampleRate (double newSampleRate) noexcept;

    static constexpr int numSlopes = SlopeSelector::numStages;

    /** Stages per channel: chains of one, two, three and four. */
    static constexpr std::size_t numStages = numSlopes * (numSlopes + 1) / 2;

    /** One coefficient set per slope: the chain of slope s (s + 1 stages) runs with set s. */
    using SlopeCoefficients = std::array<BiquadCoefficients, numSlopes>;

    /** The part of the coefficient sets that does not depend on the filter type: the same for a
        low-pass and a high-pass at one cutoff, sample rate and set of q, so two cascades can share it. */
    struct CutoffTerms
    {
        double cutoff = 0.0;
        double sampleRate = 0.0;
        std::array<double, numSlopes> bandwidthTerms {};
        double c = 0.0;                                          // cos w0
        std::array<double, numSlopes> a0 { 1.0, 1.0, 1.0, 1.0 }; // 1 + alpha
        std::array<double, numSlopes> a1 {};
        std::array<double, numSlopes> a2 {};
    };

    /** Computes the type-independent terms of a cutoff in Hz, kept below half the sample rate. */
    CutoffTerms makeCutoffTerms (double newCutoff) const noexcept
    {
        const double w0 = cutoffAngle (newCutoff);
        return makeCutoffTerms (newCutoff, std::sin (w0), std::cos (w0));
    }

    /** The angle w0 of a cutoff in Hz, kept below half the sample rate. */
    double cutoffAngle (double newCutoff) const noexcept
    {
        const double limit = sampleRate * maximumCutoffRatio;
        return (newCutoff < limit ? newCutoff : limit) * twoPi / sampleRate;
    }

    /** The type-independent terms of a cutoff from the sine and cosine of its angle. */
    CutoffTerms makeCutoffTerms (double newCutoff, double sinW0, double cosW0) const noexcept
    {
        CutoffTerms terms;
        terms.cutoff = newCutoff;
        terms.sampleRate = sampleRate;
        terms.bandwidthTerms = bandwidthTerms;
        terms.c = cosW0;

        for (std::size_t s = 0; s < terms.a0.size(); ++s)
        {
            // Slopes that share a q share its terms (all of them at resonance 0).
            if (s > 0 && bandwidthTerms[s] == bandwidthTerms[s - 1])
            {
                terms.a0[s] = terms.a0[s - 1];
                terms.a1[s] = terms.a1[s - 1];
                terms.a2[s] = terms.a2[s - 1];
                continue;
            }

            const double alpha = sinW0 * bandwidthTerms[s];
            terms.a0[s] = 1.0 + alpha;
            terms.a1[s] = terms.c * (-2.0) / terms.a0[s];
            terms.a2[s] = (1.0 - alpha) / terms.a0[s];
        }

        return terms;
    }

    /** Sets the cutoff in Hz and recomputes the coefficients. */
    void setCutoff (double newCutoff) noexcept { setCutoff (makeCutoffTerms (newCutoff)); }

    /** Sets the cutoff from terms computed by this or another cascade, and recomputes the
        coefficients; terms made at another sample rate or other q are computed anew. */
    void setCutoff (const CutoffTerms& terms) noexcept { publishCoefficients (terms.cutoff, makeCoefficients (terms)); }

    /** Sets the resonance (the reciprocal of a bandwidth in octaves) of every slope and
        recomputes the coefficients. */
    void setQ (double newQ) noexcept;

    /** Sets the resonance of each slope's chain (index 0 to 3 for 12 to 48 dB per octave) and
        recomputes the coefficients. */
    void setSlopeQs (const std::array<double, numSlopes>& newQs) noexcept;

    /** Chooses low-pass (true) or high-pass (false) and recomputes the coefficients. */
    void setLowpass (bool shouldBeLowpass) noexcept;

    /** Selects the slope, 0 to 3 for 12 to 48 dB per octave; the output crossfades to it. */
    void setSlope (int newSlope) noexcept;

    /** Computes one coefficient set, writes it into all eight sections and publishes it. */
    void updateCoefficients() noexcept
    {
        publishCoefficients (cutoff, completeCoefficients (makeCutoffTerms (cutoff)));
    }

    /** Filters one stereo sample in place. */
    void process (double& left, double& right) noexcept { process (coefficients, left, right); }

    /** Filters one stereo sample in place with coefficient sets of this cascade's own making
        (see makeCoefficients) instead of the published ones. */
    void process (const SlopeCoefficients& sets, double& left, double& right) noexcept
    {
        const StereoVector input = StereoVector::of (left, right);
        std::array<StereoVector, numSlopes> chainOutputs;
        std::size_t stage = 0;

        for (std::size_t chain = 0; chain < chainOutputs.size(); ++chain)
        {
            const StereoBiquadStage::Coefficients c (sets[chain]);
            StereoVector x = input;

            for (std::size_t n = 0; n <= chain; ++n)
                x = stages[stage++].process (c, x);

            chainOutputs[chain] = x;
        }

        const StereoVector y = slopeSelector.process (chainOutputs);
        left = y.left();
        right = y.right();

        // A chain whose state is no longer finite (or runs away) makes the sum so: every chain is
        // cleared at once, this sample is silent, and the filter resumes from rest. The test is
        // false for NaN.
        if (!(std::abs (left) <= runawayLevel && std::abs (right) <= runawayLevel))
        {
            clearStages();
            left = 0.0;
            right = 0.0;
        }
    }

    /** The coefficient sets of a cutoff, from terms computed by this or another cascade (terms
        made at another sample rate or other q are computed anew). Takes no lock and changes nothing. */
    SlopeCoefficients makeCoefficients (const CutoffTerms& terms) const noexcept
    {
        const bool shared = terms.sampleRate == sampleRate && terms.bandwidthTerms == bandwidthTerms;
        return completeCoefficients (shared ? terms : makeCutoffTerms (terms.cutoff));
    }

    /** Stores a cutoff and the coefficient sets made for it, and publishes them for the response query. */
    void publishCoefficients (double newCutoff, const SlopeCoefficients& sets) noexcept
    {
        cutoff = newCutoff;
        coefficients = sets;
        publishResponseSet();
    }

    /** The magnitude response in dB at a frequency, for the selected slope and its q, from the
        last published set, copied under the lock. */
    double getResponseDb (double frequency) const noexcept;

    /** The lock under which sets are published and read. The audio thread only tries it. */
    std::mutex& getCoefficientLock() const noexcept { return coefficientLock; }

    double getCutoff() const noexcept { return cutoff; }
    /** The q of the selected slope. */
    double getQ() const noexcept { return qs[chainOf (slopeSelector.getSlope())]; }
    double getSlopeQ (int slope) const noexcept { return qs[chainOf (slope)]; }
    double getSampleRate() const noexcept { return sampleRate; }
    bool isLowpass() const noexcept { return lowpass; }
    int getSlope() const noexcept { return slopeSelector.getSlope(); }
    const SlopeCoefficients& getCoefficients() const noexcept { return coefficients; }

    /** The chain of four stages (48 dB per octave): section 0 to 3 is stage 1 to 4 of the left
        channel, 4 to 7 of the right channel. */
    BiquadSection getSection (int index) const noexcept;
    const SlopeSelector& getSlopeSelector() const noexcept { return slopeSelector; }

    /** Completes the coefficient sets from the type-independent terms. */
    SlopeCoefficients completeCoefficients (const CutoffTerms& terms) const noexcept
    {
        SlopeCoefficients sets;

        for (std::size_t s = 0; s < sets.size(); ++s)
        {
            auto& next = sets[s];
            next.a1 = terms.a1[s];
            next.a2 = terms.a2[s];

            // b0 = (1 -+ c) * 0.5 / a0 is exactly half of (1 -+ c) / a0: halving is exact in binary
            // floating point, so one division serves both.
            const double numerator = lowpass ? (1.0 - terms.c) / terms.a0[s] : (1.0 + terms.c) / terms.a0[s];
            next.b1 = lowpass ? numerator : -numerator;
            next.b0 = numerator * 0.5;
            next.b2 = next.b0;
        }

        return sets;
    }

    /** The stages' states, left and right, for a block path that filters them itself.
        Chain s (s + 1 stages) starts at stage s (s + 1) / 2. */
    std::array<StereoBiquadStage, numStages>& getStages() noexcept { return stages; }

    /** The slope weights, for a block path that steps them itself. */
    SlopeSelector& getSlopeSelector() noexcept { return slopeSelector; }

    /** The q-dependent factors of alpha, one per slope. */
    const std::array<double, numSlopes>& getBandwidthTerms() const noexcept { return bandwidthTerms; }

private:
    /** The chain whose coefficients stand for a slope; a slope outside 0 to 3 fades every
        chain out, and its response is read from the nearest chain. */
    static std::size_t chainOf (int slope) noexcept
    {
        return static_cast<std::size_t> (slope < 0 ? 0 : (slope >= numSlopes ? numSlopes - 1 : slope));
    }

    /** Sets every stage's inputs and outputs to 0; the coefficients and the weights stay. */
    void clearStages() noexcept
    {
        for (auto& stage : stages)
            stage = StereoBiquadStage {};
    }

    /** Recomputes the q-dependent factors of alpha; q changes rarely, the cutoff every sample. */
    void updateBandwidthTerms() noexcept;

    static constexpr std::size_t cacheLineSize = 64;

    /** What the response query reads: a coefficient set with the sample rate and the slope. */
    struct ResponseSet
    {
        BiquadCoefficients coefficients;
        double sampleRate = 44100.0;
        int slope = 0;
    };

    /** Copies the published set. The lock is only tried, with a yield between tries: a query that
        slept on it in the kernel would turn the audio thread's next unlock into a system call that
        wakes the query. */
    ResponseSet readResponseSet() const noexcept;

    /** Copies the current coefficients, sample rate and slope for the response query if the lock
        is free at once. Otherwise the query keeps the previous set until the next publication. */
    void publishResponseSet() noexcept
    {
        const std::unique_lock<std::mutex> lock (coefficientLock, std::try_to_lock);

        if (lock.owns_lock())
        {
            const int slope = slopeSelector.getSlope();
            responseSet = { coefficients[chainOf (slope)], sampleRate, slope };
        }
    }

    // The lock and the set that the queries read have cache lines of their own: a query's tries
    // and reads would otherwise keep evicting the audio thread's coefficients and stages.
    alignas (cacheLineSize) mutable std::mutex coefficientLock;
    ResponseSet responseSet; // guarded by coefficientLock
    // The stages of one chain all carry that chain's set; the two channels of each stage are
    // filtered together. Chain s (s + 1 stages) starts at stage s (s + 1) / 2.
    alignas (cacheLineSize) SlopeCoefficients coefficients;
    std::array<StereoBiquadStage, numStages> stages;
    SlopeSelector slopeSelector;
    double sampleRate = 44100.0;
    double cutoff = 1000.0;
    std::array<double, numSlopes> qs { 0.5, 0.5, 0.5, 0.5 };
    bool lowpass = true;
    std::array<double, numSlopes> bandwidthTerms {};
};
