#include "framework/FramePacer.h"

#include "platform/FixedStepClock.h"

#include <gtest/gtest.h>

namespace {

using NRV::Gamebase::FramePacer;
using Platform::Clock;
using Platform::FixedStepClock;

double Now() {
    return double(Clock::Counter()) / double(Clock::Frequency());
}

// A loop whose passes cost one millisecond each, on the fixed-step clock,
// sleeping as the pacer says: frames in one second of its time.
int FramesInOneSecond(FramePacer& pacer, bool waitedForRefresh) {
    auto owned = FixedStepClock::Create(0.001);
    FixedStepClock* clock = owned.get();
    auto previous = Clock::SetSource(std::move(owned));
    int frames = 0;
    while (Now() < 1.0) {
        clock->BeginPass();
        ++frames;
        Clock::Sleep(pacer.FrameDone(Now(), waitedForRefresh));
    }
    Clock::SetSource(std::move(previous));
    return frames;
}

TEST(FramePacerTest, OneFramePerRefreshWhenNothingElseWaits) {
    struct Case {
        double rate;
        int frames;
    };
    for (const Case& c : {Case{60, 60}, Case{144, 144}, Case{0, 60}, Case{-5, 60}}) {
        SCOPED_TRACE(c.rate);
        FramePacer pacer(c.rate);
        EXPECT_NEAR(FramesInOneSecond(pacer, false), c.frames, 1);
    }
}

TEST(FramePacerTest, AFrameThatWaitedForTheRefreshIsNotHeldBackAgain) {
    FramePacer pacer(60);
    EXPECT_EQ(FramesInOneSecond(pacer, true), 1000);
}

TEST(FramePacerTest, AStallRestartsTheScheduleInsteadOfHurrying) {
    FramePacer pacer(50);
    EXPECT_EQ(pacer.FrameDone(1.000), 20u);
    EXPECT_EQ(pacer.FrameDone(1.020), 20u);
    // Half a second lost: the next frame is one interval on, not at once
    // for every frame missed.
    EXPECT_EQ(pacer.FrameDone(1.540), 20u);
    EXPECT_EQ(pacer.FrameDone(1.565), 15u);
}

} // namespace
