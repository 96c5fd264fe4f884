#pragma once

// SDL's video start-up asks D-Bus for the session bus, to hold off the screen
// saver and to find an input method. With no bus address in the environment
// and no bus socket at $XDG_RUNTIME_DIR/bus, libdbus forks
// `dbus-launch --autolaunch` to find or start one: about 10 ms before the
// window shows, and where dbus-x11 is installed a bus left running for the
// display after the game has gone. While a guard lives, such a session reads
// as having no bus (SDL then gives up on D-Bus for the rest of the run); once
// it is gone the environment is as it was. Where a bus is known it does
// nothing.

namespace Platform {

class SessionBusGuard {
public:
    SessionBusGuard();
    ~SessionBusGuard();
    SessionBusGuard(const SessionBusGuard&) = delete;
    SessionBusGuard& operator=(const SessionBusGuard&) = delete;

    // Whether the guard stands in for a missing bus address.
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

} // namespace Platform
