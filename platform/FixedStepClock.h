#pragma once

// A clock source for repeatable runs: time stands still until the shell
// says a frame pass began (BeginPass), then jumps by exactly one step; Sleep
// only moves time on, it never waits. Two runs that feed the program the
// same input therefore see the same times, frame by frame.
//
// Counts are nanoseconds (frequency 1e9), starting at 0. The step is given
// in seconds and rounded to whole nanoseconds; a step that is not a finite
// number above 0 and at most MAX_STEP is refused by Create (null with a
// debug message), because the shell treats more than 10 s between frames as
// a stall and would run no time at all.

#include "platform/Clock.h"

#include <cstdint>
#include <memory>

namespace Platform {

class FixedStepClock final : public ClockSource {
public:
    static constexpr double MAX_STEP = 10.0;
    static constexpr std::uint64_t FREQUENCY = 1000000000u;

    static std::unique_ptr<FixedStepClock> Create(double stepSeconds);

    std::uint64_t Counter() override { return counter_; }
    std::uint64_t Frequency() override { return FREQUENCY; }
    void Sleep(std::uint32_t milliseconds) override;

    // Advances time by one step.
    void BeginPass() { counter_ += step_; }
    std::uint64_t StepCounts() const { return step_; }

private:
    explicit FixedStepClock(std::uint64_t step) : step_(step) {}

    std::uint64_t step_;
    std::uint64_t counter_ = 0;
};

} // namespace Platform
