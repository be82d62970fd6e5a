#pragma once

#include "BiquadSection.h"
#include "SlopeSelector.h"

#include <array>
#include <cmath>
#include <mutex>

/** A stereo resonant low-pass or high-pass filter of four identical biquad stages per channel,
    whose slope crossfades between the outputs of the first one to four stages.

    The audio thread keeps its own coefficients, slope and sample rate, and publishes a copy for
    the response query under a mutex that it only ever tries: while a query holds it, the audio
    thread carries on and the next publication hands over the set that is current then. A query
    always sees one complete set, slope and sample rate. */
class BiquadCascade
{
public:
    static constexpr double twoPi = 6.283185307179586;

    /** The highest cutoff that enters the coefficients, as a fraction of the sample rate.
        Above half the sample rate the sections would have poles outside the unit circle. */
    static constexpr double maximumCutoffRatio = 0.49;

    BiquadCascade() noexcept;

    /** Sets the sample rate of the slope weights and of the coefficients. */
    void setSampleRate (double newSampleRate) noexcept;

    /** The part of a coefficient set that does not depend on the filter type: the same for a
        low-pass and a high-pass at one cutoff, sample rate and q, so two cascades can share it. */
    struct CutoffTerms
    {
        double cutoff = 0.0;
        double sampleRate = 0.0;
        double bandwidthTerm = 0.0;
        double c = 0.0;  // cos w0
        double a0 = 1.0; // 1 + alpha
        double a1 = 0.0;
        double a2 = 0.0;
    };

    /** Computes the type-independent terms of a cutoff in Hz, kept below half the sample rate. */
    CutoffTerms makeCutoffTerms (double newCutoff) const noexcept
    {
        const double limit = sampleRate * maximumCutoffRatio;
        const double w0 = (newCutoff < limit ? newCutoff : limit) * twoPi / sampleRate;
        const double alpha = std::sin (w0) * bandwidthTerm;
        const double c = std::cos (w0);
        const double a0 = 1.0 + alpha;
        return { newCutoff, sampleRate, bandwidthTerm, c, a0, c * (-2.0) / a0, (1.0 - alpha) / a0 };
    }

    /** Sets the cutoff in Hz and recomputes the coefficients. */
    void setCutoff (double newCutoff) noexcept { setCutoff (makeCutoffTerms (newCutoff)); }

    /** Sets the cutoff from terms computed by this or another cascade, and recomputes the
        coefficients; terms made at another sample rate or q are computed anew. */
    void setCutoff (const CutoffTerms& terms) noexcept { publishCoefficients (terms.cutoff, makeCoefficients (terms)); }

    /** Sets the resonance (the reciprocal of a bandwidth in octaves) and recomputes the coefficients. */
    void setQ (double newQ) noexcept;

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

    /** Filters one stereo sample in place with a coefficient set of this cascade's own making
        (see makeCoefficients) instead of the published one. */
    void process (const BiquadCoefficients& set, double& left, double& right) noexcept
    {
        const StereoBiquadStage::Coefficients c (set);
        std::array<StereoVector, SlopeSelector::numStages> stageOutputs;

        StereoVector x = StereoVector::of (left, right);

        for (std::size_t stage = 0; stage < stages.size(); ++stage)
        {
            x = stages[stage].process (c, x);
            stageOutputs[stage] = x;
        }

        const StereoVector y = slopeSelector.process (stageOutputs);
        left = y.left();
        right = y.right();
    }

    /** The coefficient set of a cutoff, from terms computed by this or another cascade (terms
        made at another sample rate or q are computed anew). Takes no lock and changes nothing. */
    BiquadCoefficients makeCoefficients (const CutoffTerms& terms) const noexcept
    {
        const bool shared = terms.sampleRate == sampleRate && terms.bandwidthTerm == bandwidthTerm;
        return completeCoefficients (shared ? terms : makeCutoffTerms (terms.cutoff));
    }

    /** Stores a cutoff and the coefficient set made for it, and publishes them for the response query. */
    void publishCoefficients (double newCutoff, const BiquadCoefficients& set) noexcept
    {
        cutoff = newCutoff;
        coefficients = set;
        publishResponseSet();
    }

    /** The magnitude response in dB at a frequency, for the selected slope, from the last
        published set; holds the lock while it reads it. */
    double getResponseDb (double frequency) const noexcept;

    /** The lock under which sets are published and read. The audio thread only tries it. */
    std::mutex& getCoefficientLock() const noexcept { return coefficientLock; }

    double getCutoff() const noexcept { return cutoff; }
    double getQ() const noexcept { return q; }
    double getSampleRate() const noexcept { return sampleRate; }
    bool isLowpass() const noexcept { return lowpass; }
    int getSlope() const noexcept { return slopeSelector.getSlope(); }
    const BiquadCoefficients& getCoefficients() const noexcept { return coefficients; }

    /** Section 0 to 3 is stage 1 to 4 of the left channel, 4 to 7 of the right channel. */
    BiquadSection getSection (int index) const noexcept;
    const SlopeSelector& getSlopeSelector() const noexcept { return slopeSelector; }

private:
    /** Completes the coefficient set from the type-independent terms. */
    BiquadCoefficients completeCoefficients (const CutoffTerms& terms) const noexcept
    {
        BiquadCoefficients next;
        next.a1 = terms.a1;
        next.a2 = terms.a2;

        // b0 = (1 -+ c) * 0.5 / a0 is exactly half of (1 -+ c) / a0: halving is exact in binary
        // floating point, so one division serves both.
        const double numerator = lowpass ? (1.0 - terms.c) / terms.a0 : (1.0 + terms.c) / terms.a0;
        next.b1 = lowpass ? numerator : -numerator;
        next.b0 = numerator * 0.5;
        next.b2 = next.b0;
        return next;
    }

    /** Recomputes the q-dependent factor of alpha; q changes rarely, the cutoff every sample. */
    void updateBandwidthTerm() noexcept;

    /** What the response query reads: a coefficient set with the sample rate and the slope. */
    struct ResponseSet
    {
        BiquadCoefficients coefficients;
        double sampleRate = 44100.0;
        int slope = 0;
    };

    /** Copies the current coefficients, sample rate and slope for the response query if the lock
        is free at once. Otherwise the query keeps the previous set until the next publication. */
    void publishResponseSet() noexcept
    {
        const std::unique_lock<std::mutex> lock (coefficientLock, std::try_to_lock);

        if (lock.owns_lock())
            responseSet = { coefficients, sampleRate, slopeSelector.getSlope() };
    }

    mutable std::mutex coefficientLock;
    ResponseSet responseSet; // guarded by coefficientLock
    // All eight sections (four stages of two channels) always carry the same coefficients, so the
    // set is held once; the two channels of each stage are filtered together.
    BiquadCoefficients coefficients;
    std::array<StereoBiquadStage, SlopeSelector::numStages> stages;
    SlopeSelector slopeSelector;
    double sampleRate = 44100.0;
    double cutoff = 1000.0;
    double q = 0.5;
    bool lowpass = true;
    double bandwidthTerm = 0.0;
};
