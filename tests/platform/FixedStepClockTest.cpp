/*
 * Checks that a fixed-step clock, once installed as Clock's source, moves only when BeginPass is
 * called or Clock::Sleep asks. Its step is rounded to whole nanoseconds. Create refuses steps that
 * run no time, are not finite or are out of range, and writes a debug message naming itself.
 */
#include "platform/FixedStepClock.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Platform::Clock;
using Platform::FixedStepClock;

TEST(FixedStepClockTest, TimeMovesOnlyByPassesAndSleeps) {
    auto owned = FixedStepClock::Create(0.02);
    ASSERT_NE(owned, nullptr);
    FixedStepClock* clock = owned.get();
    // SetSource takes ownership and returns the old source, which is put back at the end so later
    // tests see the usual clock.
    auto previous = Clock::SetSource(std::move(owned));
    EXPECT_EQ(Clock::Counter(), 0u);
    EXPECT_EQ(Clock::Counter(), 0u);
    clock->BeginPass();
    clock->BeginPass();
    // Two passes of 0.02 s make 40 ms, Sleep(5) makes 45 ms, and Counter counts nanoseconds,
    // giving 45,000,000.
    EXPECT_EQ(Clock::TickCount(), 40u);
    Clock::Sleep(5);
    EXPECT_EQ(Clock::TickCount(), 45u);
    EXPECT_EQ(Clock::Counter(), 45000000u);
    Clock::SetSource(std::move(previous));
}

TEST(FixedStepClockTest, StepIsRoundedToWholeNanoseconds) {
    auto clock = FixedStepClock::Create(1.0 / 60.0);
    ASSERT_NE(clock, nullptr);
    // 1/60 s is 16,666,666.67 ns, which rounds to 16,666,667.
    EXPECT_EQ(clock->StepCounts(), 16666667u);
    EXPECT_EQ(FixedStepClock::Create(10.0)->StepCounts(), 10000000000u);
}

TEST(FixedStepClockTest, StepsThatRunNoTimeAreRefused) {
    // 10.0 is accepted but 10.5 is refused, and 1e-12 s would round to zero nanoseconds.
    for (double step : {0.0, -0.05, 10.5, 1e-12, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
        NRV::DebugCapture capture;
        EXPECT_EQ(FixedStepClock::Create(step), nullptr) << step;
        EXPECT_TRUE(capture.Contains("FixedStepClock::Create")) << step;
    }
}

} // namespace
