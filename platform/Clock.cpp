/*
 * Routes every time query to one replaceable source. The default is a file-local system clock, or
 * whatever SetSource installed, which the Clock statics consult on each call.
 */
#include "platform/Clock.h"

#include <cerrno>
#include <ctime>

namespace Platform {

namespace {

class SystemClock final : public ClockSource {
public:
    std::uint64_t Counter() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Nanoseconds since an unspecified monotonic origin, matching the frequency of 1e9.
        return std::uint64_t(ts.tv_sec) * 1000000000u + std::uint64_t(ts.tv_nsec);
    }
    std::uint64_t Frequency() override { return 1000000000u; }
    void Sleep(std::uint32_t milliseconds) override {
        timespec ts{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
        // A signal that interrupts the sleep leaves the remaining time in ts, so the loop sleeps
        // only what is left.
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }
};

SystemClock systemClock;
std::unique_ptr<ClockSource> installed;

ClockSource& Source() {
    return installed ? *installed : static_cast<ClockSource&>(systemClock);
}

} // namespace

std::uint64_t Clock::Counter() {
    return Source().Counter();
}

std::uint64_t Clock::Frequency() {
    std::uint64_t f = Source().Frequency();
    return f != 0 ? f : 1;
}

std::uint32_t Clock::TickCount() {
    std::uint64_t counter = Counter();
    std::uint64_t frequency = Frequency();
    // Split to keep counter * 1000 from overflowing.
    std::uint64_t ms = (counter / frequency) * 1000 + (counter % frequency) * 1000 / frequency;
    return std::uint32_t(ms);
}

void Clock::Sleep(std::uint32_t milliseconds) {
    Source().Sleep(milliseconds);
}

std::unique_ptr<ClockSource> Clock::SetSource(std::unique_ptr<ClockSource> source) {
    std::unique_ptr<ClockSource> previous = std::move(installed);
    installed = std::move(source);
    return previous;
}

} // namespace Platform
