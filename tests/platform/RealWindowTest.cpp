// Behaviour that needs a real display (run under Xvfb): the pointer read
// back from the system goes through the window's letterbox mapping, and the
// mapping follows full screen on and off.

#include "platform/Cursor.h"
#include "platform/MessageQueue.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "tests/platform/MessagePump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Platform;
using PlatformTest::Pump;

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest asks every test for the dummy driver; this one needs X.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        MessageQueue::Clear();
        window = Window::Create(WS_VISIBLE, 640, 480, "Tinmarch", 0, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    std::unique_ptr<Window> window;
};

TEST_F(RealWindowTest, PointerPositionIsReadInClientCoordinates) {
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    SDL_SetWindowSize(SdlWindowOf(window.get()), 1280, 960);
    Pump();
    ASSERT_DOUBLE_EQ(window->Mapping().scale, 2.0);
    SDL_WarpMouseInWindow(SdlWindowOf(window.get()), 300, 200);
    Pump();
    EXPECT_EQ(Cursor::ClientPosition(window.get()), (Point{150, 100}));
    EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 640, 480}));
}

TEST_F(RealWindowTest, ThePictureSitsInTheMiddleAgainAfterFullScreen) {
    for (bool fullscreen : {true, false}) {
        ASSERT_TRUE(window->SetFullscreen(fullscreen));
        Pump();
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(SdlWindowOf(window.get()), &width, &height);
        EXPECT_EQ(window->Mapping(), ClientMapping::Compute(640, 480, width, height))
            << (fullscreen ? "full screen " : "windowed ") << width << "x" << height;
    }
    EXPECT_EQ(window->Mapping().viewX, 0);
    EXPECT_EQ(window->Mapping().viewY, 0);
}

} // namespace
