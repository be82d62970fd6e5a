#pragma once

/** The filter and mixing steps of the engine's block path for a run of samples, with the
    high-pass and the low-pass cascade filtered together: four lanes (high-pass left and right,
    low-pass left and right) per stage.

    Plain data and two free functions only, so that the AVX kernel's translation unit, compiled
    for AVX, shares no inline code with the rest of the engine. */
namespace QuadFilter
{
inline constexpr int numChains = 4;                               // one per slope
inline constexpr int numStages = numChains * (numChains + 1) / 2; // chain s has s + 1 stages
inline constexpr int maxRunLength = 64;
inline constexpr int numLanes = 4; // high-pass left, high-pass right, low-pass left, low-pass right

/** The per-sample inputs of a run: each pointer addresses count values. */
struct Run
{
    int count = 0;
    const double* left = nullptr;  // filter input b
    const double* right = nullptr; // filter input c
    // Per chain: the feed-forward coefficients of each type (b2 equals b0) and the feedback
    // coefficients, which are the same for both types.
    const double* highpassB0[numChains] = {};
    const double* highpassB1[numChains] = {};
    const double* lowpassB0[numChains] = {};
    const double* lowpassB1[numChains] = {};
    const double* a1[numChains] = {};
    const double* a2[numChains] = {};
    const double* weights[numChains] = {}; // slope weights, the same for both cascades
    const double* typeMix = nullptr;       // type smoother: 1 high-pass, 0 low-pass
    double runawayLevel = 0.0;             // a cascade whose output exceeds it is cleared
    double* outLeft = nullptr;
    double* outRight = nullptr;
};

/** Direct-form-I states of the four stages in the four lanes. */
struct State
{
    alignas (32) double x1[numStages][numLanes];
    alignas (32) double x2[numStages][numLanes];
    alignas (32) double y1[numStages][numLanes];
    alignas (32) double y2[numStages][numLanes];
};

/** Where the coefficient sets of one chain over a run go, one value per sample. */
struct ChainSets
{
    double* a1 = nullptr;
    double* a2 = nullptr;
    double* highpassB0 = nullptr;
    double* highpassB1 = nullptr;
    double* lowpassB0 = nullptr;
    double* lowpassB1 = nullptr;
};

/** Computes both types' coefficient sets of one chain from the sines and cosines of a run's
    cutoff angles and the chain's bandwidth term, with the operations of the per-sample update. */
void makeChainSetsSse2 (
    int count, const double* sinW0, const double* cosW0, double bandwidthTerm, const ChainSets& sets) noexcept;
void makeChainSetsAvx (
    int count, const double* sinW0, const double* cosW0, double bandwidthTerm, const ChainSets& sets) noexcept;

/** Runs every sample of the run, stage by stage over it; each works as the per-sample steps,
    operation by operation. Returns false, writing no output and leaving the state undefined,
    when a cascade runs away within the run: then filterInOrder takes the run again from the
    states it started with, clearing the cascade at the sample where the per-sample path does. */
bool filterSse2 (const Run& run, State& state) noexcept;
bool filterAvx (const Run& run, State& state) noexcept;
void filterInOrderSse2 (const Run& run, State& state) noexcept;
void filterInOrderAvx (const Run& run, State& state) noexcept;

/** The FFT's butterflies of one group, four at a time (halfSpan a multiple of 4): with
    t = (C - iS) * bottom, bottom = top - t and top = top + t, the operations of the SSE2 stage. */
void butterfliesAvx (double* topReal,
                     double* topImag,
                     double* bottomReal,
                     double* bottomImag,
                     const double* cosines,
                     const double* sines,
                     int halfSpan) noexcept;

/** True when the processor and the operating system support the AVX kernel. */
bool hasAvx() noexcept;
} // namespace QuadFilter
