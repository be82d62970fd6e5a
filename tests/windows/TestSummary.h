#pragma once

#include <gtest/gtest.h>

#include <cstdio>

/** Runs every registered test and ends the output with one line that counts them, as
    "N passed, N failed" (and ", N skipped" when some were). The Windows test programs print it,
    so that a run under Wine tells its result in one line. */
inline int runAllTestsWithSummary (int argc, char** argv)
{
    class SummaryLine : public testing::EmptyTestEventListener
    {
        void OnTestProgramEnd (const testing::UnitTest& unitTest) override
        {
            std::printf ("%d passed, %d failed", unitTest.successful_test_count(), unitTest.failed_test_count());

            if (unitTest.skipped_test_count() > 0)
                std::printf (", %d skipped", unitTest.skipped_test_count());

            std::printf ("\n");
            std::fflush (stdout);
        }
    };

    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new SummaryLine);
    return RUN_ALL_TESTS();
}
