// SDL's software renderer drawing straight into the window's surface while
// the window has the frame's size, and into a frame texture otherwise: a
// resize either way must leave neither a stale nor a lost picture, in the
// window or in a screenshot.

#include "platform/MessageQueue.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "sdl/renderer/RendererStates.h"
#include "sdl/renderer/SdlRenderer.h"
#include "tests/sdl/SdlTestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

void Pump() {
    Platform::Message m;
    while (Platform::MessageQueue::Peek(m, nullptr, Platform::PM_REMOVE) &&
           m.message != Platform::WM_QUIT) {
        Platform::MessageQueue::Dispatch(m);
    }
}

std::uint32_t SurfaceRgb(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        return 0xDEADu;
    }
    const auto* line = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(line)[x], surface->format, &r, &g, &b);
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

// A window of the frame's size and a renderer on it.
class SdlRendererSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::MessageQueue::Clear();
        window = Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "SdlRendererSurface", 0,
                                          nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        sdl = Platform::SdlWindowOf(window.get());
        ASSERT_TRUE(renderer.Initialize(640, 480, 32, window.get(), false, nullptr));
    }
    void TearDown() override { renderer.Release(); }

    std::unique_ptr<Platform::Window> window;
    SDL_Window* sdl = nullptr;
    SdlRender::SdlRenderer renderer;
};

TEST_F(SdlRendererSurfaceTest, TheWindowsSurfaceIsTheFrameWhileTheWindowHasItsSize) {
    if (renderer.Accelerated()) {
        GTEST_SKIP() << "not SDL's software renderer";
    }
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("sdl_surface_test_" + std::to_string(getpid()) + ".tga"))
                                 .string();

    struct Step {
        const char* name;
        int width, height;
        bool intoWindow;
    };
    // The same scene every time: only the resize makes it drawn again.
    const Step steps[] = {
        {"the frame's size", 640, 480, true},
        {"larger", 1280, 960, false},
        {"back to the frame's size", 640, 480, true},
        {"larger again", 1300, 980, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        SDL_SetWindowSize(sdl, step.width, step.height);
        Pump();
        ASSERT_TRUE(renderer.BeginScene());
        renderer.SetBlendMode(SdlRender::BLEND_OPAQUE_COLOUR);
        renderer.DrawBox(0, 0, 640, 480, 0xFF404040, 0xFF404040, 0xFF404040, 0xFF404040, 0);
        renderer.DrawBox(100, 100, 50, 50, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0);
        renderer.EndScene();
        renderer.Present(nullptr, nullptr);
        EXPECT_EQ(renderer.DrawsIntoWindow(), step.intoWindow);

        ASSERT_TRUE(renderer.SaveScreenshot(shot));
        SdlTest::Picture picture = SdlTest::ReadTga(shot);
        ASSERT_EQ(picture.width, 640);
        EXPECT_EQ(picture.Rgb(120, 120), 0xFF0000u);
        EXPECT_EQ(picture.Rgb(10, 10), 0x404040u);
        // What the window shows, where the frame sits in it.
        const Platform::ClientMapping& place = window->Mapping();
        const int scale = int(place.scale);
        EXPECT_EQ(SurfaceRgb(sdl, place.viewX + 120 * scale, place.viewY + 120 * scale), 0xFF0000u);
        EXPECT_EQ(SurfaceRgb(sdl, place.viewX + 10 * scale, place.viewY + 10 * scale), 0x404040u);
    }
    std::remove(shot.c_str());
}

TEST_F(SdlRendererSurfaceTest, PresentingAPartMovesThePictureIntoAFrameTexture) {
    if (!renderer.DrawsIntoWindow()) {
        GTEST_SKIP() << "not drawing into the window's surface";
    }
    ASSERT_TRUE(renderer.BeginScene());
    renderer.SetBlendMode(SdlRender::BLEND_OPAQUE_COLOUR);
    renderer.DrawBox(0, 0, 320, 480, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0);
    renderer.EndScene();
    renderer.Present(nullptr, nullptr);

    // The left half shown over the whole window.
    const Zandrel::tRect left{0, 0, 320, 480};
    renderer.Present(&left, nullptr);
    EXPECT_FALSE(renderer.DrawsIntoWindow());
    EXPECT_EQ(SurfaceRgb(sdl, 600, 10), 0xFF0000u);
    // Later scenes are drawn into the texture as well.
    ASSERT_TRUE(renderer.BeginScene());
    renderer.EndScene();
    EXPECT_FALSE(renderer.DrawsIntoWindow());
}

} // namespace
