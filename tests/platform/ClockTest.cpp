#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

using Platform::Clock;

// Time that moves only when told to, as an automation run would use it.
class SteppedClock : public Platform::ClockSource {
public:
    std::uint64_t counter = 0;
    std::uint64_t Counter() override { return counter; }
    std::uint64_t Frequency() override { return 3000; }
    void Sleep(std::uint32_t ms) override { counter += ms * 3; }
};

TEST(ClockTest, AnInstalledSourceDrivesCounterTicksAndSleep) {
    auto owned = std::make_unique<SteppedClock>();
    SteppedClock* clock = owned.get();
    EXPECT_EQ(Clock::SetSource(std::move(owned)), nullptr);
    clock->counter = 4500;
    EXPECT_EQ(Clock::Frequency(), 3000u);
    EXPECT_EQ(Clock::TickCount(), 1500u);
    Clock::Sleep(100);
    EXPECT_EQ(Clock::TickCount(), 1600u);
    // A counter far beyond 32 bits of milliseconds wraps like the Windows tick.
    clock->counter = (std::uint64_t(1) << 32) * 3 + 30;
    EXPECT_EQ(Clock::TickCount(), 10u);
    EXPECT_NE(Clock::SetSource(nullptr), nullptr);
}

TEST(ClockTest, SystemCounterMovesForward) {
    std::uint64_t a = Clock::Counter();
    Clock::Sleep(2);
    EXPECT_GT(Clock::Counter(), a);
    EXPECT_EQ(Clock::Frequency(), 1000000000u);
}

} // namespace
