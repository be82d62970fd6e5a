#pragma once

/** The filter and mixing steps of the engine's block path for a run of samples, with the
    high-pass and the low-pass cascade filtered together: four lanes (high-pass left and right,
    low-pass left and right) per stage.

    Plain data and two free functions only, so that the AVX kernel's translation unit, compiled
    for AVX, shares no inline code with the rest of the engine. */
namespace QuadFilter
{
inline constexpr int numStages = 4;
inline constexpr int numLanes = 4; // high-pass left, high-pass right, low-pass left, low-pass right

/** The per-sample inputs of a run: each pointer addresses count values. */
struct Run
{
    int count = 0;
    const double* left = nullptr;  // filter input b
    const double* right = nullptr; // filter input c
    const double* highpassB0 = nullptr;
    const double* highpassB1 = nullptr;
    const double* lowpassB0 = nullptr;
    const double* lowpassB1 = nullptr;
    const double* a1 = nullptr; // the feedback coefficients are the same for both types
    const double* a2 = nullptr;
    const double* weights[numStages] = {}; // slope weights, the same for both cascades
    const double* typeMix = nullptr;       // type smoother: 1 high-pass, 0 low-pass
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

/** Runs every sample of the run; both work as the per-sample steps, operation by operation. */
void filterSse2 (const Run& run, State& state) noexcept;
void filterAvx (const Run& run, State& state) noexcept;

/** True when the processor and the operating system support the AVX kernel. */
bool hasAvx() noexcept;
} // namespace QuadFilter
