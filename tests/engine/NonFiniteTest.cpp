#include "Kestrune.h"
#include "NoDenormals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

// Nothing that is not finite enters or stays in the engine: an input sample that is not finite
// counts as silence, and a filter whose state overflows is cleared at once and resumes.

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

void configure (Kestrune& engine)
{
    engine.prepare (48000.0);
    engine.setResonance (100.0);
    engine.setSlope (1);
    engine.setAttack (0.0);
    engine.setRelease (10.0);
}
} // namespace

// NaN or an infinity on the left, the right or the side-chain input gives, bit for bit, what
// silence in that sample gives, in the per-sample and in the block path.
TEST (NonFiniteInput, CountsAsSilence)
{
    const ScopedNoDenormals noDenormals;

    for (const bool blocks : { false, true })
    {
        SCOPED_TRACE (blocks ? "block path" : "per-sample path");
        Kestrune poisoned, clean;
        configure (poisoned);
        configure (clean);
        poisoned.setSidechain (true);
        clean.setSidechain (true);

        std::mt19937 rng (4);
        std::uniform_real_distribution<double> noise (-0.5, 0.5);
        constexpr int length = 48;
        std::vector<double> l (length), r (length), s (length), cl, cr, cs;

        for (int block = 0; block < 400; ++block)
        {
            for (int i = 0; i < length; ++i)
            {
                const auto at = static_cast<size_t> (i);
                l[at] = noise (rng);
                r[at] = noise (rng);
                s[at] = std::abs (noise (rng));
            }
            cl = l, cr = r, cs = s;

            if (block % 9 == 4)
            {
                const auto at = static_cast<size_t> (block % length);
                const double poison = block % 3 == 0 ? notANumber : (block % 3 == 1 ? infinity : -infinity);
                auto& channel = block % 27 < 9 ? l : (block % 27 < 18 ? r : s);
                auto& cleanChannel = block % 27 < 9 ? cl : (block % 27 < 18 ? cr : cs);
                channel[at] = poison;
                cleanChannel[at] = 0.0;
            }

            if (blocks)
            {
                poisoned.processBlock (l.data(), r.data(), s.data(), 2, length);
                clean.processBlock (cl.data(), cr.data(), cs.data(), 2, length);
            }
            else
            {
                for (size_t i = 0; i < l.size(); ++i)
                {
                    poisoned.process (l[i], r[i], s[i], 2);
                    clean.process (cl[i], cr[i], cs[i], 2);
                }
            }

            for (size_t i = 0; i < l.size(); ++i)
            {
                ASSERT_EQ (l[i], cl[i]) << "block " << block << " sample " << i;
                ASSERT_EQ (r[i], cr[i]) << "block " << block << " sample " << i;
            }
        }

        for (int bin = 0; bin < 512; ++bin)
            ASSERT_EQ (poisoned.getBinDb (bin), clean.getBinDb (bin));
    }
}

// An input so large that the filters overflow: the engine puts out no infinity and no NaN, its
// displays stay finite, and a quiet signal afterwards comes through at its ordinary level again.
TEST (NonFiniteState, AnOverflowingFilterIsClearedAndResumes)
{
    const ScopedNoDenormals noDenormals;
    Kestrune engine, fresh;
    configure (engine);
    configure (fresh);

    double burstPeak = 0.0, lastPeak = 0.0, freshPeak = 0.0;
    for (int n = 0; n < 96000; ++n)
    {
        const double sine = 0.1 * std::sin (0.07 * n);
        double l = n >= 24000 && n < 24004 ? (n % 2 == 0 ? 1.0e306 : -1.0e306) : sine, r = l;
        double fl = sine, fr = sine;
        engine.process (l, r, 0.0, 2);
        fresh.process (fl, fr, 0.0, 2);

        ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << "sample " << n;
        if (n >= 24000 && n < 24100)
            burstPeak = std::max (burstPeak, std::abs (l));
        if (n >= 72000)
        {
            lastPeak = std::max (lastPeak, std::abs (l));
            freshPeak = std::max (freshPeak, std::abs (fl));
        }
    }

    EXPECT_GT (burstPeak, 0.0);
    EXPECT_NEAR (20.0 * std::log10 (lastPeak / freshPeak), 0.0, 0.1);
    for (int bin = 0; bin < 512; ++bin)
        ASSERT_TRUE (std::isfinite (engine.getBinDb (bin)));
    for (const double f : { 20.0, 1000.0, 20000.0 })
        ASSERT_TRUE (std::isfinite (engine.getResponseDb (f)));
}
