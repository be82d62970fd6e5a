#pragma once

#include "QuadFilter.h"

#include <cstddef>
#include <cstring>

// The kernel that QuadFilterSse2.cpp and QuadFilterAvx.cpp instantiate with their own lane
// type. Each includes it once, so everything here has internal linkage.
namespace
{
/** The coefficient update of BiquadCascade for one chain, over a run, in a loop the compiler
    vectorises: a1, a2 and both types' b0 and b1 (b2 equals b0). No two arrays overlap. */
inline void makeChainSets (int count,
                           const double* __restrict sinW0,
                           const double* __restrict cosW0,
                           double bandwidthTerm,
                           double* __restrict a1,
                           double* __restrict a2,
                           double* __restrict highpassB0,
                           double* __restrict highpassB1,
                           double* __restrict lowpassB0,
                           double* __restrict lowpassB1) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const double c = cosW0[i];
        const double alpha = sinW0[i] * bandwidthTerm;
        const double a0 = 1.0 + alpha;
        a1[i] = c * (-2.0) / a0;
        a2[i] = (1.0 - alpha) / a0;
        const double highpassNumerator = (1.0 + c) / a0;
        const double lowpassNumerator = (1.0 - c) / a0;
        highpassB0[i] = highpassNumerator * 0.5;
        highpassB1[i] = -highpassNumerator;
        lowpassB0[i] = lowpassNumerator * 0.5;
        lowpassB1[i] = lowpassNumerator;
    }
}

/** makeChainSets into the arrays of a ChainSets. */
inline void makeChainSetsOf (int count,
                             const double* sinW0,
                             const double* cosW0,
                             double bandwidthTerm,
                             const QuadFilter::ChainSets& sets) noexcept
{
    makeChainSets (count,
                   sinW0,
                   cosW0,
                   bandwidthTerm,
                   sets.a1,
                   sets.a2,
                   sets.highpassB0,
                   sets.highpassB1,
                   sets.lowpassB0,
                   sets.lowpassB1);
}

/** Filters a run with Quad, a value of four doubles offering load, store, broadcast, pairs
    (b, c, b, c), halves (h, h, l, l), +, -, *, sumOfHalves (lanes 0 + 2, 1 + 3), withinLevel
    (a bit per lane whose magnitude is at most a level) and keepHalves (zeroes the lanes of a
    half). Every lane takes the operations of the per-sample cascade step and type crossfade in
    their order. */
template <typename Quad>
inline void filterRunInOrder (const QuadFilter::Run& run, QuadFilter::State& state) noexcept
{
    constexpr int numStages = QuadFilter::numStages;
    constexpr int numChains = QuadFilter::numChains;
    Quad x1[numStages], x2[numStages], y1[numStages], y2[numStages];

    for (int s = 0; s < numStages; ++s)
    {
        x1[s] = Quad::load (state.x1[s]);
        x2[s] = Quad::load (state.x2[s]);
        y1[s] = Quad::load (state.y1[s]);
        y2[s] = Quad::load (state.y2[s]);
    }

    for (int i = 0; i < run.count; ++i)
    {
        const Quad input = Quad::pairs (run.left[i], run.right[i]);
        Quad sum = Quad::zero();
        int s = 0;

        for (int chain = 0; chain < numChains; ++chain)
        {
            const Quad b0 = Quad::halves (run.highpassB0[chain][i], run.lowpassB0[chain][i]);
            const Quad b1 = Quad::halves (run.highpassB1[chain][i], run.lowpassB1[chain][i]);
            const Quad a1 = Quad::broadcast (run.a1[chain][i]);
            const Quad a2 = Quad::broadcast (run.a2[chain][i]);
            Quad x = input;

            for (int n = 0; n <= chain; ++n, ++s)
            {
                // b2 equals b0 in both filter types.
                const Quad y = b0 * x + b1 * x1[s] + b0 * x2[s] - a1 * y1[s] - a2 * y2[s];
                x2[s] = x1[s];
                x1[s] = x;
                y2[s] = y1[s];
                y1[s] = y;
                x = y;
            }

            sum = sum + Quad::broadcast (run.weights[chain][i]) * x;
        }

        // A cascade whose output is not finite, or runs away, is cleared and silent this sample.
        const int within = sum.withinLevel (run.runawayLevel);
        if (within != 0xf)
        {
            const bool keepHighpass = (within & 0x3) == 0x3, keepLowpass = (within & 0xc) == 0xc;
            sum = sum.keepHalves (keepHighpass, keepLowpass);
            for (int n = 0; n < numStages; ++n)
            {
                x1[n] = x1[n].keepHalves (keepHighpass, keepLowpass);
                x2[n] = x2[n].keepHalves (keepHighpass, keepLowpass);
                y1[n] = y1[n].keepHalves (keepHighpass, keepLowpass);
                y2[n] = y2[n].keepHalves (keepHighpass, keepLowpass);
            }
        }

        // (1 - D) * low-pass + D * high-pass, per channel.
        const double mix = run.typeMix[i];
        const Quad weighted = sum * Quad::halves (mix, 1.0 - mix);
        weighted.sumOfHalves (run.outLeft[i], run.outRight[i]);
    }

    for (int s = 0; s < numStages; ++s)
    {
        x1[s].store (state.x1[s]);
        x2[s].store (state.x2[s]);
        y1[s].store (state.y1[s]);
        y2[s].store (state.y2[s]);
    }
}

/** True when two doubles have the same bits (a NaN equals itself, 0 differs from -0). */
inline bool sameBits (double a, double b) noexcept
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

/** The first stage of chain `chain` is stage chain (chain + 1) / 2. */
constexpr int stageOf (int chain, int n) noexcept
{
    return chain * (chain + 1) / 2 + n;
}

/** Stage `pass` of every chain that has one, over the whole run: the stages of one pass do not
    depend on each other, so their recurrences overlap. Each chain's output so far is kept in
    `outputs`, the input of the next pass. */
template <typename Quad, int pass>
inline void
filterPass (const QuadFilter::Run& run, QuadFilter::State& state, Quad (*outputs)[QuadFilter::maxRunLength]) noexcept
{
    constexpr std::size_t width = QuadFilter::numChains - pass;
    Quad x1[width], x2[width], y1[width], y2[width];

    for (std::size_t k = 0; k < width; ++k)
    {
        const int stage = stageOf (pass + static_cast<int> (k), pass);
        x1[k] = Quad::load (state.x1[stage]);
        x2[k] = Quad::load (state.x2[stage]);
        y1[k] = Quad::load (state.y1[stage]);
        y2[k] = Quad::load (state.y2[stage]);
    }

    for (int i = 0; i < run.count; ++i)
    {
        const Quad input = pass == 0 ? Quad::pairs (run.left[i], run.right[i]) : Quad::zero();

        for (std::size_t k = 0; k < width; ++k)
        {
            const int chain = pass + static_cast<int> (k);
            const Quad b0 = Quad::halves (run.highpassB0[chain][i], run.lowpassB0[chain][i]);
            const Quad b1 = Quad::halves (run.highpassB1[chain][i], run.lowpassB1[chain][i]);
            const Quad a1 = Quad::broadcast (run.a1[chain][i]);
            const Quad a2 = Quad::broadcast (run.a2[chain][i]);
            const Quad x = pass == 0 ? input : outputs[chain][i];

            // b2 equals b0 in both filter types.
            const Quad y = b0 * x + b1 * x1[k] + b0 * x2[k] - a1 * y1[k] - a2 * y2[k];
            x2[k] = x1[k];
            x1[k] = x;
            y2[k] = y1[k];
            y1[k] = y;
            outputs[chain][i] = y;
        }
    }

    for (std::size_t k = 0; k < width; ++k)
    {
        const int stage = stageOf (pass + static_cast<int> (k), pass);
        x1[k].store (state.x1[stage]);
        x2[k].store (state.x2[stage]);
        y1[k].store (state.y1[stage]);
        y2[k].store (state.y2[stage]);
    }
}

/** The first stages of all chains when their input histories are the same (they always are:
    every chain starts from the same input, and a clearing clears them all): x1 and x2 are held
    once, which leaves the processor registers for the outputs' histories. */
template <typename Quad>
inline void filterFirstStagesSharingInput (const QuadFilter::Run& run,
                                           QuadFilter::State& state,
                                           Quad (*outputs)[QuadFilter::maxRunLength]) noexcept
{
    constexpr int numChains = QuadFilter::numChains;
    Quad x1 = Quad::load (state.x1[0]), x2 = Quad::load (state.x2[0]);
    Quad y1[numChains], y2[numChains];

    for (int chain = 0; chain < numChains; ++chain)
    {
        y1[chain] = Quad::load (state.y1[stageOf (chain, 0)]);
        y2[chain] = Quad::load (state.y2[stageOf (chain, 0)]);
    }

    for (int i = 0; i < run.count; ++i)
    {
        const Quad x = Quad::pairs (run.left[i], run.right[i]);

        for (int chain = 0; chain < numChains; ++chain)
        {
            const Quad b0 = Quad::halves (run.highpassB0[chain][i], run.lowpassB0[chain][i]);
            const Quad b1 = Quad::halves (run.highpassB1[chain][i], run.lowpassB1[chain][i]);
            const Quad a1 = Quad::broadcast (run.a1[chain][i]);
            const Quad a2 = Quad::broadcast (run.a2[chain][i]);

            const Quad y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1[chain] - a2 * y2[chain];
            y2[chain] = y1[chain];
            y1[chain] = y;
            outputs[chain][i] = y;
        }

        x2 = x1;
        x1 = x;
    }

    for (int chain = 0; chain < numChains; ++chain)
    {
        x1.store (state.x1[stageOf (chain, 0)]);
        x2.store (state.x2[stageOf (chain, 0)]);
        y1[chain].store (state.y1[stageOf (chain, 0)]);
        y2[chain].store (state.y2[stageOf (chain, 0)]);
    }
}

/** True when the first stages of all chains hold the same input history. */
inline bool firstStagesShareInput (const QuadFilter::State& state) noexcept
{
    for (int chain = 1; chain < QuadFilter::numChains; ++chain)
        for (int lane = 0; lane < QuadFilter::numLanes; ++lane)
            if (!sameBits (state.x1[stageOf (chain, 0)][lane], state.x1[0][lane]) ||
                !sameBits (state.x2[stageOf (chain, 0)][lane], state.x2[0][lane]))
                return false;

    return true;
}

/** The same as filterRunInOrder, computed stage by stage over the run (the first stages of all
    chains, then the second stages, and so on), which lets the processor overlap far more of the
    work. Returns false, writing no output and leaving `state` undefined, when a cascade runs
    away during the run: the caller takes it again in order from the states it started with. */
template <typename Quad>
inline bool filterRun (const QuadFilter::Run& run, QuadFilter::State& state) noexcept
{
    Quad outputs[QuadFilter::numChains][QuadFilter::maxRunLength];

    if (firstStagesShareInput (state))
        filterFirstStagesSharingInput<Quad> (run, state, outputs);
    else
        filterPass<Quad, 0> (run, state, outputs);
    filterPass<Quad, 1> (run, state, outputs);
    filterPass<Quad, 2> (run, state, outputs);
    filterPass<Quad, 3> (run, state, outputs);

    bool ranAway = false;

    for (int i = 0; i < run.count; ++i)
    {
        Quad sum = Quad::zero();
        for (int chain = 0; chain < QuadFilter::numChains; ++chain)
            sum = sum + Quad::broadcast (run.weights[chain][i]) * outputs[chain][i];

        outputs[0][i] = sum;
        ranAway = ranAway || sum.withinLevel (run.runawayLevel) != 0xf;
    }

    if (ranAway)
        return false;

    // (1 - D) * low-pass + D * high-pass, per channel.
    for (int i = 0; i < run.count; ++i)
    {
        const double mix = run.typeMix[i];
        const Quad weighted = outputs[0][i] * Quad::halves (mix, 1.0 - mix);
        weighted.sumOfHalves (run.outLeft[i], run.outRight[i]);
    }

    return true;
}
} // namespace
