#pragma once

#include "QuadFilter.h"

// The kernel that QuadFilterSse2.cpp and QuadFilterAvx.cpp instantiate with their own lane
// type. Each includes it once, so everything here has internal linkage.
namespace
{
/** Filters a run with Quad, a value of four doubles offering load, store, broadcast, pairs
    (b, c, b, c), halves (h, h, l, l), +, -, * and sumOfHalves (lanes 0 + 2, 1 + 3). Every lane
    takes the operations of the per-sample cascade step and type crossfade in their order. */
template <typename Quad>
inline void filterRun (const QuadFilter::Run& run, QuadFilter::State& state) noexcept
{
    constexpr int numStages = QuadFilter::numStages;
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
        const Quad b0 = Quad::halves (run.highpassB0[i], run.lowpassB0[i]);
        const Quad b1 = Quad::halves (run.highpassB1[i], run.lowpassB1[i]);
        const Quad a1 = Quad::broadcast (run.a1[i]);
        const Quad a2 = Quad::broadcast (run.a2[i]);

        Quad x = Quad::pairs (run.left[i], run.right[i]);
        Quad sum = Quad::zero();

        for (int s = 0; s < numStages; ++s)
        {
            // b2 equals b0 in both filter types.
            const Quad y = b0 * x + b1 * x1[s] + b0 * x2[s] - a1 * y1[s] - a2 * y2[s];
            x2[s] = x1[s];
            x1[s] = x;
            y2[s] = y1[s];
            y1[s] = y;
            x = y;
            sum = sum + Quad::broadcast (run.weights[s][i]) * y;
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
} // namespace
