#pragma once

// What the program does when the X server goes away under it (the server is
// killed, the remote session drops).
//
// Xlib answers a lost connection by calling exit() from inside whatever call
// noticed it, in the middle of a frame. exit() then destroys the static
// objects (the SDL session, the plug-ins' objects) while the frame that uses
// them is still on the stack, and SDL's own clean-up talks to the dead
// display again: the process aborts instead of ending. Watch replaces that
// with Lost: the shell's handler runs (it writes the settings), then the
// process ends at once with status 0, without static destructors and without
// unwinding, since nothing that touches the display can run any more.
//
// Everything runs on the main thread. Only the shell watches; the plug-ins'
// copies of this layer never call Watch, so one handler serves the process.

#include <functional>

namespace Platform {

class DisplayLoss {
public:
    // Sets the handler Lost runs (empty: none) and, on first use, tells Xlib
    // to call Lost when the display connection breaks.
    static void Watch(std::function<void()> handler);

    // Reports the loss, runs the handler once, flushes standard output and
    // ends the process with status 0. The seam tests use in place of a real
    // X server going away.
    [[noreturn]] static void Lost();
};

} // namespace Platform
