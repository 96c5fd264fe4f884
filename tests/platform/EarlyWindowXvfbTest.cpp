// The early window on a real display (run under Xvfb): it shows before the
// platform Window exists, the platform Window is that same X window, and
// SDL then serves it as one of its own: input, the window manager's
// messages, drawing, full screen and resizing; it is gone when the Window
// is.

#include "platform/EarlyWindow.h"
#include "platform/MessageQueue.h"
#include "platform/SdlRendererChoice.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "tests/platform/MessagePump.h"
#include "tests/platform/XConnection.h"
#include "tests/platform/XObserver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using PlatformTest::Pump;

std::vector<std::uint32_t> received;
// The characters of the WM_CHAR messages received, code page 1252.
std::string chars;

LResult Record(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    received.push_back(message);
    if (message == WM_CHAR) {
        chars += char(wParam);
    }
    return MessageQueue::DefaultProcedure(window, message, wParam, lParam);
}

unsigned long XIdOf(Window* window) {
    return Testkit::XWindowOf(SdlWindowOf(window));
}

std::size_t OpenFiles() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

class EarlyWindowXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (std::getenv("DISPLAY") == nullptr || !observer.Connected()) {
            GTEST_SKIP() << "no display";
        }
        MessageQueue::Clear();
        received.clear();
        chars.clear();
        filesBefore = OpenFiles();
        ASSERT_TRUE(EarlyWindow::Open(640, 480, "Tinmarch"));
        shown = observer.FindViewable("Tinmarch");
        ASSERT_NE(shown, 0u);
    }
    void TearDown() override {
        window.reset();
        EarlyWindow::Discard();
    }
    void Adopt() {
        window = Window::Create(WS_VISIBLE, 640, 480, "Tinmarch", 0, &Record, nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(XIdOf(window.get()), shown);
    }
    bool Received(std::uint32_t message) const {
        return std::find(received.begin(), received.end(), message) != received.end();
    }

    Testkit::XObserver observer;
    std::size_t filesBefore = 0;
    unsigned long shown = 0;
    std::unique_ptr<Window> window;
};

TEST_F(EarlyWindowXvfbTest, ShowsAsTheGamesWindowAndSdlTakesItOver) {
    EXPECT_EQ(observer.ClassOf(shown), "platform_xvfb_tests.platform_xvfb_tests");
    Adopt();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 640, 480}));
}

TEST_F(EarlyWindowXvfbTest, PointerInputReachesTheWindow) {
    Adopt();
    Pump();
    observer.WarpPointer(shown, 100, 60);
    Pump();
    EXPECT_TRUE(Received(WM_MOUSEMOVE));
}

TEST_F(EarlyWindowXvfbTest, DeadKeysComposeThroughTheInputMethod) {
    Adopt();
    Pump();
    received.clear();
    observer.Type(shown, "dead_acute");
    Pump();
    observer.Type(shown, "e");
    Pump();
    EXPECT_TRUE(Received(WM_CHAR));
    EXPECT_EQ(chars, "\xE9");
}

TEST_F(EarlyWindowXvfbTest, WindowManagerMessagesAreAnsweredAsForSdlsOwnWindows) {
    Adopt();
    observer.SendProtocol(shown, "_NET_WM_PING");
    Pump();
    EXPECT_TRUE(observer.PingAnswered(shown, 500));
    EXPECT_FALSE(Received(WM_CLOSE));
    observer.SendProtocol(shown, "WM_DELETE_WINDOW");
    Pump();
    EXPECT_TRUE(Received(WM_CLOSE));
    // The default answer to WM_CLOSE destroys the window, as for any other.
    EXPECT_FALSE(window->Exists());
    EXPECT_FALSE(observer.Exists(shown));
}

TEST_F(EarlyWindowXvfbTest, TheChosenRendererDrawsIntoIt) {
    Adopt();
    SDL_Renderer* renderer = WindowRenderer(SdlWindowOf(window.get()));
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0xC0, 0x20, 0x10, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EXPECT_EQ(observer.Pixel(shown, 320, 240), 0xC02010u);
}

TEST_F(EarlyWindowXvfbTest, OpenGlDrawsIntoItWhereTheDisplayHasGlx) {
    Adopt();
    int opengl = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) {
            opengl = i;
        }
    }
    SDL_Renderer* renderer = opengl >= 0 ? SDL_CreateRenderer(SdlWindowOf(window.get()), opengl,
                                                              SDL_RENDERER_ACCELERATED)
                                         : nullptr;
    if (renderer == nullptr) {
        GTEST_SKIP() << "no OpenGL on this display: " << SDL_GetError();
    }
    SDL_SetRenderDrawColor(renderer, 0x10, 0xA0, 0x30, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EXPECT_EQ(observer.Pixel(shown, 320, 240), 0x10A030u);
}

TEST_F(EarlyWindowXvfbTest, StaysResizableThroughSizeAndFullScreenChanges) {
    Adopt();
    window->SetClientSize(800, 600);
    Pump();
    EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 800, 600}));
    for (bool fullscreen : {true, false}) {
        ASSERT_TRUE(window->SetFullscreen(fullscreen));
        Pump();
        EXPECT_EQ(window->IsFullscreen(), fullscreen);
    }
    const long maxWidth = observer.MaxWidthHint(shown);
    EXPECT_TRUE(maxWidth == -1 || maxWidth > 800) << maxWidth;
}

TEST_F(EarlyWindowXvfbTest, GoesWithTheWindowAndClosesItsConnection) {
    Adopt();
    window.reset();
    EXPECT_FALSE(observer.Exists(shown));
    // SDL keeps its own connection for the next window; ours is closed.
    EXPECT_EQ(OpenFiles(), filesBefore);
}

TEST_F(EarlyWindowXvfbTest, AWindowOfAnotherSizeOrTitleIsMadeBySdlAndTheEarlyOneCloses) {
    window = Window::Create(WS_VISIBLE, 320, 200, "Other", 0, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(XIdOf(window.get()), shown);
    EXPECT_FALSE(observer.Exists(shown));
}

} // namespace
