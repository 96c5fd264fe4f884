// The early window on a real display (run under Xvfb): it shows before the
// platform Window exists, the platform Window is that same X window, and
// SDL then serves it as one of its own: input, the window manager's
// messages, drawing, full screen and resizing; it is gone when the Window
// is. Its own connection shows SDL's window surface.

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

TEST_F(EarlyWindowXvfbTest, ShowsSdlsWindowSurfaceThroughItsOwnConnection) {
    // As the game has it on a display without a GPU: SDL's own surface,
    // not one it shows through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_TRUE(EnsureSdlVideo());
    std::unique_ptr<EarlyWindow> early = EarlyWindow::Take(640, 480, "Tinmarch");
    ASSERT_NE(early, nullptr);
    SDL_Window* sdl = early->AdoptIntoSdl();
    ASSERT_NE(sdl, nullptr);
    const SDL_Rect whole{0, 0, 640, 480};
    // Fills the surface, shows `area` of it and a rectangle wholly outside.
    auto show = [&](std::uint32_t colour, SDL_Rect area) {
        SDL_Surface* surface = SDL_GetWindowSurface(sdl);
        early->AwaitPresented();
        SDL_FillRect(surface, nullptr, colour);
        const SDL_Rect rects[] = {area, {-50, -50, 10, 10}};
        const bool shown = early->PresentSurface(*surface, rects, 2);
        early->AwaitPresented();
        return shown;
    };
    auto settle = [&](int width, int height) {
        SDL_SetWindowSize(sdl, width, height);
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
    };

    EXPECT_TRUE(show(0xC02010, whole));
    EXPECT_EQ(observer.Pixel(shown, 320, 240), 0xC02010u);
    // Only the rectangles shown change; one reaching past the surface is
    // cut at its edge (the server would refuse it, ending the program).
    EXPECT_TRUE(show(0x10A030, {600, 440, 100, 100}));
    EXPECT_EQ(observer.Pixel(shown, 630, 470), 0x10A030u);
    EXPECT_EQ(observer.Pixel(shown, 320, 240), 0xC02010u);
    // SDL makes a new surface after each size change; back at the old size
    // it may sit where the old one was.
    settle(800, 600);
    EXPECT_TRUE(show(0x2030C0, {0, 0, 800, 600}));
    EXPECT_EQ(observer.Pixel(shown, 700, 500), 0x2030C0u);
    settle(1024, 768);
    settle(800, 600);
    EXPECT_TRUE(show(0x808080, {0, 0, 800, 600}));
    EXPECT_EQ(observer.Pixel(shown, 700, 500), 0x808080u);

    // Pixels SDL keeps in plain memory are for SDL to show.
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(early->PresentSurface(*plain, &whole, 1));
    SDL_FreeSurface(plain);
    SDL_DestroyWindow(sdl);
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
