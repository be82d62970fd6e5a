#pragma once

#include "BiquadSection.h"
#include "EnvelopeFollower.h"
#include "SmoothedGain.h"
#include "Smoother.h"

#include <array>

/** The engine's per-sample path written out literally, with every coefficient recomputed
    from its formula on every sample and nothing cached. The engine must match it bit for bit. */
class ReferenceEngine
{
public:
    ReferenceEngine();

    void prepare (double sampleRate);
    void process (double& left, double& right, double sidechainLevel, int numInputChannels);

    void setStart (double hz) { start = hz; }
    void setEnd (double hz) { end = hz; }
    void setType (int newType) { type = newType; }
    void setSidechain (bool on) { sidechain = on; }
    void setFlip (bool on) { flip = on; }
    void setSlope (int newSlope);
    void setResonance (double percent);
    /* Maps 0 to 100 percent linearly onto 1 to 100 ms. */
    void setAttack (double percent) { envelope.setAttackMs (percent / 100.0 * 99.0 + 1.0); }
    void setRelease (double percent);
    void setBias (double percent) { biasGain.setDb (percent / 100.0 * 24.0); }

private:
    struct Cascade
    {
        bool lowpass = true;
        int slope = 0;
        std::array<double, 4> q { 0.5, 0.5, 0.5, 0.5 }; ///< per slope
        // Chain s (s + 1 sections per channel): sections 2 k and 2 k + 1 are stage k of chain s,
        // left and right, counted from stage s (s + 1) / 2.
        std::array<BiquadSection, 20> sections {};
        std::array<Smoother, 4> weights;

        Cascade();
        void setCoefficients (double cutoff, double sampleRate);
        void process (double& left, double& right);
    };

    void updateQ();

    double start = 20.0, end = 20000.0;
    int type = 1, slope = 0;
    bool sidechain = false, flip = false;
    double resonance = 50.0;
    double sampleRate = 44100.0;
    Cascade highpass, lowpass;
    EnvelopeFollower envelope;
    SmoothedGain biasGain;
    Smoother sidechainSmoother, flipSmoother, typeSmoother, cutoffSmoother;
};
