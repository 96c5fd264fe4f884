#pragma once

// Time for the frame loop and the input layer: a high-resolution counter
// with its frequency (counts per second), a millisecond tick count and
// sleeping.
//
// All of it reads one ClockSource. The default source is the system's
// monotonic clock (nanosecond counts, frequency 1e9) and really sleeps; a
// test or an automation run installs its own source, for example one that
// advances by a fixed step per frame and whose Sleep only moves time on.

#include <cstdint>
#include <memory>

namespace Platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint64_t Counter() = 0;
    // Counts per second; never 0.
    virtual std::uint64_t Frequency() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

class Clock {
public:
    static std::uint64_t Counter();
    static std::uint64_t Frequency();
    // Milliseconds since the source's origin; wraps after about 49 days like
    // the Windows tick count.
    static std::uint32_t TickCount();
    static void Sleep(std::uint32_t milliseconds);

    // Installs a source; null restores the system clock. Gives back the
    // source that was installed before (null for the system clock).
    static std::unique_ptr<ClockSource> SetSource(std::unique_ptr<ClockSource> source);
};

} // namespace Platform
