/*
 * Checks the message of a failed assertion and its SIGABRT in child processes, since the call ends
 * the process.
 */
#include "platform/AssertFailed.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(AssertFailedDeathTest, ReportsExpressionFileAndLineAndFails) {
    EXPECT_EXIT(AssertFailed("startPointer", "NewMemoryPool", 162), ::testing::KilledBySignal(SIGABRT),
                "Assertion failed: startPointer, file NewMemoryPool, line 162");
}

TEST(AssertFailedDeathTest, CheckPassesWhenConditionHolds) {
    // This runs in the test process itself, so it must return.
    Check(true, "never", "nowhere", 1);
    EXPECT_DEATH(Check(false, "channel <= 16", "SoundPort", 7), "channel <= 16, file SoundPort, line 7");
}
