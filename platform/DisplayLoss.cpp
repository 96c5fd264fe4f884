#include "platform/DisplayLoss.h"

#include "platform/DebugOutput.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace Platform {

namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

int OnIoError(Display*) {
    DisplayLoss::Lost();
}

} // namespace

void DisplayLoss::Watch(std::function<void()> handler) {
    static bool installed = false;
    Handler() = std::move(handler);
    if (!installed) {
        installed = true;
        XSetIOErrorHandler(&OnIoError);
    }
}

void DisplayLoss::Lost() {
    NRV::DebugPrint("DisplayLoss::Lost The display connection is gone; quitting");
    // Taken out first: should the handler itself reach the dead display,
    // the second call ends the process without running it again.
    std::function<void()> handler = std::exchange(Handler(), nullptr);
    if (handler) {
        handler();
    }
    std::fflush(nullptr);
    _exit(0);
}

} // namespace Platform
