#pragma once

#include "QuadFilter.h"

// The kernel that QuadFilterSse2.cpp and QuadFilterAvx.cpp instantiate with their own lane
// type. Each includes it once, so everything here has internal linkage.
namespace
{
/** Filters a run with Quad, a value of four doubles offering load, store, broadcast, pairs
    (b, c, b, c), halves (h, h, l, l), +, -, *, sumOfHalves (lanes 0 + 2, 1 + 3), withinLevel
    (a bit per lane whose magnitude is at most a level) and keepHalves (zeroes the lanes of a
    half). Every lane takes the operations of the per-sample cascade step and type crossfade in
    their order. */
template <typename Quad>
inline void filterRun (const QuadFilter::Run& run, QuadFilter::State& state) noexcept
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
} // namespace
