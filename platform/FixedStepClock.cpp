/*
 * Builds the fixed-step clock from a step in seconds, rounded to whole nanoseconds, and moves time
 * on for sleeps without waiting.
 */
#include "platform/FixedStepClock.h"

#include "platform/DebugOutput.h"

#include <cmath>

namespace Platform {

std::unique_ptr<FixedStepClock> FixedStepClock::Create(double stepSeconds) {
    if (!std::isfinite(stepSeconds) || stepSeconds <= 0 || stepSeconds > MAX_STEP) {
        NRV::DebugPrint("FixedStepClock::Create Step %g is not above 0 and at most %g s",
                        stepSeconds, MAX_STEP);
        return nullptr;
    }
    // Rounds to nearest: 1/60 s gives 16666667 counts; anything under half a nanosecond rounds to
    // 0.
    auto counts = std::uint64_t(std::llround(stepSeconds * double(FREQUENCY)));
    if (counts == 0) {
        NRV::DebugPrint("FixedStepClock::Create Step %g is below one nanosecond", stepSeconds);
        return nullptr;
    }
    return std::unique_ptr<FixedStepClock>(new FixedStepClock(counts));
}

void FixedStepClock::Sleep(std::uint32_t milliseconds) {
    // FREQUENCY / 1000 is one million counts per millisecond.
    counter_ += std::uint64_t(milliseconds) * (FREQUENCY / 1000);
}

} // namespace Platform
