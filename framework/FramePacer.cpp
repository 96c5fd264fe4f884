/*
 * Turns a refresh rate into a frame interval and, for each finished frame, advances the due time
 * and returns the wait.
 */
#include "framework/FramePacer.h"

#include <cmath>

namespace NRV::Gamebase {

void FramePacer::SetRefreshRate(double refreshRate) {
    interval_ = 1.0 / (std::isfinite(refreshRate) && refreshRate > 0 ? refreshRate : DEFAULT_RATE);
}

std::uint32_t FramePacer::FrameDone(double now, bool waitedForRefresh) {
    // With interval 1/60 s and next_ 0.0167, a frame at 0.030 is 13 ms late, so there is no
    // restart; next_ becomes 0.0333 and the wait rounds to 3 ms.
    if (waitedForRefresh || !started_ || now - next_ > interval_ || next_ - now > interval_) {
        next_ = now;
        started_ = true;
    }
    next_ += interval_;
    if (waitedForRefresh) {
        return 0;
    }
    const double wait = next_ - now;
    return wait > 0 ? std::uint32_t(std::lround(wait * 1000.0)) : 0u;
}

} // namespace NRV::Gamebase
