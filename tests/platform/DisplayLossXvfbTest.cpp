// A real X connection that breaks (run under Xvfb): Xlib reaches the loss
// handler instead of calling exit() itself.

#include "platform/DisplayLoss.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "tests/platform/XConnection.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(DisplayLossXvfbTest, BrokenConnectionEndsTheProcessThroughTheHandler) {
    // The x11 driver is forced before any window is made. Without DISPLAY there is no server
    // connection to break, so the test is skipped.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display";
    }
    // The threadsafe style runs the death statement in a newly started copy of the test binary
    // rather than in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto window = Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "Tinmarch", 0,
                                                   nullptr, nullptr);
            Platform::DisplayLoss::Watch([] { std::fputs("display lost\n", stderr); });
            int socket = Testkit::XConnectionSocket(Platform::SdlWindowOf(window.get()));
            if (socket >= 0) {
                // Shutting the socket breaks SDL's X connection. The loop then makes SDL use the
                // connection again, so Xlib meets the break and reaches the handler. Status 0 and
                // a stderr ending in "display lost" mean "still running" and exit(3) were never
                // reached.
                shutdown(socket, SHUT_RDWR);
                for (int i = 0; i < 10; ++i) {
                    SDL_SetWindowTitle(Platform::SdlWindowOf(window.get()), "again");
                    SDL_PumpEvents();
                    SDL_Delay(10);
                }
            }
            std::fputs("still running\n", stderr);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "display lost\n$");
}

} // namespace
