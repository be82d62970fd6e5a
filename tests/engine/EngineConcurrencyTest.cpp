#include "Kestrune.h"
#include "NoDenormals.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

// The engine beside the displays' reads, on two threads. These tests also run under
// ThreadSanitizer, in the test command's build of its own.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Stereo noise that swells and fades, so that the cutoff keeps moving. */
struct Signal
{
    std::mt19937 rng { 12 };
    std::uniform_real_distribution<double> noise { -1.0, 1.0 };
    int n = 0;

    void fill (std::vector<double>& left, std::vector<double>& right)
    {
        for (std::size_t i = 0; i < left.size(); ++i, ++n)
        {
            const double swell = (n / 2400) % 2 == 0 ? 0.8 : 0.01;
            left[i] = swell * noise (rng);
            right[i] = swell * noise (rng);
        }
    }
};

/** Runs the same blocks through both engines, half of them through one process call per
    sample; true when both gave the same output throughout. */
bool runBlocks (Kestrune& first, Kestrune& second, Signal& signal, int numBlocks)
{
    const ScopedNoDenormals noDenormals;
    std::vector<double> left (blockSize), right (blockSize), sidechain (blockSize, 0.0);
    bool same = true;

    for (int block = 0; block < numBlocks; ++block)
    {
        signal.fill (left, right);
        std::array<std::vector<double>, 2> outLeft { left, left }, outRight { right, right };

        for (std::size_t e = 0; e < 2; ++e)
        {
            auto& engine = e == 0 ? first : second;
            auto& l = outLeft[e];
            auto& r = outRight[e];

            if (block % 2 == 0)
                engine.processBlock (l.data(), r.data(), sidechain.data(), 2, blockSize);
            else
                for (std::size_t i = 0; i < l.size(); ++i)
                    engine.process (l[i], r[i], 0.0, 2);
        }

        same = same && outLeft[0] == outLeft[1] && outRight[0] == outRight[1];
    }

    return same;
}

std::vector<double> responseOf (Kestrune& engine)
{
    std::vector<double> response;
    for (const double f : { 30.0, 200.0, 1000.0, 5000.0, 15000.0 })
        response.push_back (engine.getResponseDb (f));
    return response;
}
} // namespace

TEST (EngineConcurrency, DisplayReadsRunAlongsideTheAudioThread)
{
    Kestrune engine;
    engine.prepare (48000.0);
    std::atomic<bool> done { false };

    std::thread display (
        [&]
        {
            while (!done.load())
            {
                for (int k = 0; k < 512; ++k)
                    EXPECT_TRUE (std::isfinite (engine.getBinDb (k)));
                EXPECT_TRUE (std::isfinite (engine.getResponseDb (1000.0)));
                EXPECT_GE (engine.getSampleRate(), 48000);
            }
        });

    std::mt19937 rng (8);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (int n = 0; n < 200000; ++n)
    {
        if (n % 20000 == 0)
        {
            engine.setSlope ((n / 20000) % 4);
            engine.setType (n / 20000 % 2);
            engine.prepare (n % 40000 == 0 ? 48000.0 : 96000.0);
        }
        double l = noise (rng), r = noise (rng);
        engine.process (l, r, 0.0, 2);
    }

    done = true;
    display.join();
}

// A display that holds both filters' locks, as a long response query would, does not hold up
// the audio thread: its blocks, per-sample calls and setters run to the end, the query keeps
// the set from before, and the first publication once the locks are free hands over the
// current one. The output is that of an engine whose locks nobody held.
TEST (EngineConcurrency, BlocksRunWhileADisplayHoldsTheFilterLocks)
{
    Kestrune held, free;
    for (auto* engine : { &held, &free })
    {
        engine->prepare (sampleRate);
        engine->setResonance (70.0);
        engine->setSlope (1);
    }

    Signal signal;
    ASSERT_TRUE (runBlocks (held, free, signal, 20));
    const auto responseBefore = responseOf (held);
    ASSERT_EQ (responseBefore, responseOf (free));

    std::promise<void> locked, release;
    auto releaseSignal = release.get_future();
    std::thread display (
        [&]
        {
            const std::scoped_lock both (held.getHighpass().getCoefficientLock(),
                                         held.getLowpass().getCoefficientLock());
            locked.set_value();
            releaseSignal.wait();
        });
    locked.get_future().wait();

    // The audio thread's work while the locks are held: it must finish on its own.
    auto audio = std::async (std::launch::async,
                             [&]
                             {
                                 const bool same = runBlocks (held, free, signal, 40);
                                 for (auto* engine : { &held, &free })
                                 {
                                     engine->setSlope (3);
                                     engine->prepare (sampleRate);
                                 }
                                 return same;
                             });
    const bool finished = audio.wait_for (std::chrono::seconds (20)) == std::future_status::ready;

    release.set_value();
    display.join();
    ASSERT_TRUE (finished) << "the audio thread waited for a filter's lock";
    EXPECT_TRUE (audio.get());

    // Nothing was published while the locks were held.
    EXPECT_EQ (responseOf (held), responseBefore);
    EXPECT_NE (responseOf (free), responseBefore);

    // The next publication hands over the current set.
    EXPECT_TRUE (runBlocks (held, free, signal, 1));
    EXPECT_EQ (responseOf (held), responseOf (free));
    EXPECT_EQ (held.getHighpass().getCoefficients()[0].b0, free.getHighpass().getCoefficients()[0].b0);
    EXPECT_EQ (held.getLowpass().getCoefficients()[3].a1, free.getLowpass().getCoefficients()[3].a1);
}
