/*
 * Death tests of DisplayLoss. Lost runs the handler given to Watch and ends the process with
 * status 0. A Lost reached from inside the handler does not run it again, so stderr holds a single
 * line, and with no handler nothing is printed.
 */
#include "platform/DisplayLoss.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using Platform::DisplayLoss;

TEST(DisplayLossDeathTest, LossRunsTheHandlerOnceAndEndsWithStatusZero) {
    EXPECT_EXIT(
        {
            DisplayLoss::Watch([] {
                std::fputs("handler ran\n", stderr);
                // The handler reaching the dead display again must not loop.
                DisplayLoss::Lost();
            });
            DisplayLoss::Lost();
        },
        ::testing::ExitedWithCode(0), "^handler ran\n$");
    EXPECT_EXIT(
        {
            DisplayLoss::Watch(nullptr);
            DisplayLoss::Lost();
        },
        ::testing::ExitedWithCode(0), "^$");
}

} // namespace
