#pragma once

// Keeps the shell's frames to the display's refresh when nothing else does:
// a renderer without vertical sync (SDL's software renderer), or a pass
// whose picture did not change, so that nothing was presented and nothing
// waited. Without it such a loop would spin a core for frames no one sees.
//
// Frames are due on a fixed schedule of one per refresh interval; a frame
// that comes late moves the schedule on rather than hurrying the next ones
// (after a stall of more than one interval, the schedule starts again from
// now). Times are seconds on any steady clock; rates are in Hz, and a rate
// that is not above 0 (unknown) counts as 60.

#include <cstdint>

namespace NRV::Gamebase {

class FramePacer {
public:
    static constexpr double DEFAULT_RATE = 60.0;

    explicit FramePacer(double refreshRate = DEFAULT_RATE) { SetRefreshRate(refreshRate); }

    void SetRefreshRate(double refreshRate);
    double Interval() const { return interval_; }

    // A frame was done at now; the milliseconds to wait until the next one
    // is due (0 when it is due already), rounded to the nearest. A frame
    // whose present waited for the refresh is on the display's beat: the
    // schedule starts from it, and there is nothing to wait.
    std::uint32_t FrameDone(double now, bool waitedForRefresh = false);

private:
    double interval_ = 1.0 / DEFAULT_RATE;
    double next_ = 0;
    bool started_ = false;
};

} // namespace NRV::Gamebase
