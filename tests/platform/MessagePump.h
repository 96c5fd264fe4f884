#pragma once

// Dispatching what the platform's queue holds, in tests of real windows:
// Drain takes what is there now; Pump does so twenty times, ten
// milliseconds apart, so that what the X server and SDL send in answer
// arrives as well. Both stop at WM_QUIT.

#include "platform/MessageQueue.h"

#include <SDL.h>

namespace PlatformTest {

inline void Drain() {
    Platform::Message m;
    while (Platform::MessageQueue::Peek(m, nullptr, Platform::PM_REMOVE) &&
           m.message != Platform::WM_QUIT) {
        Platform::MessageQueue::Dispatch(m);
    }
}

inline void Pump() {
    for (int i = 0; i < 20; ++i) {
        Drain();
        SDL_Delay(10);
    }
}

} // namespace PlatformTest
