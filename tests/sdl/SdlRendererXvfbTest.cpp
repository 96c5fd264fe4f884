// The renderer plug-in in a real window (run under Xvfb): the same drawing
// as headless, through whatever renderer the X server offers, with the
// window resized by the player.

#include "Common/Grafik/ImageData.h"
#include "platform/MessageQueue.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "plugins/XRenderer.h"
#include "tests/sdl/SdlTestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define SDL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SDL_TEST_ASAN 1
#endif
#endif

namespace {

void Pump() {
    for (int i = 0; i < 20; ++i) {
        Platform::Message m;
        while (Platform::MessageQueue::Peek(m, nullptr, Platform::PM_REMOVE) &&
               m.message != Platform::WM_QUIT) {
            Platform::MessageQueue::Dispatch(m);
        }
        SDL_Delay(10);
    }
}

// Draws a test card: grey background, a red box, a box shaded between four
// colours, a textured section in two
// colours, a world quad under the level camera and a line of text. The
// frame is left in "sdl_xvfb_card.tga" in the tests' folder to look at.
void DrawCard(Zandrel::XRenderer& renderer, const Zandrel::tImageSection& section,
              Zandrel::XFont* font) {
    ASSERT_TRUE(renderer.BeginScene());
    renderer.SetBlendMode(2);
    renderer.DrawBox(0, 0, 640, 480, 0xFF202020, 0xFF202020, 0xFF202020, 0xFF202020, 0);
    renderer.DrawBox(540, 20, 80, 80, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0);
    renderer.DrawBox(20, 20, 100, 60, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0);
    renderer.SetBlendMode(3);
    renderer.DrawSection(140, 20, section, 0xFFFFFFFF, 64, 64, 0);
    Zandrel::Matrix4 view;
    view.m[1][1] = -1;
    view.m[2][2] = -1;
    view.m[3][0] = 0;
    view.m[3][1] = 480;
    view.m[3][2] = 5;
    Zandrel::Matrix4 projection;
    projection.m[0][0] = 2.0f / 640;
    projection.m[1][1] = 2.0f / 480;
    projection.m[2][2] = 0.01f;
    projection.m[3][0] = -1;
    projection.m[3][1] = -1;
    renderer.SetTransform(Zandrel::TRANSFORM_VIEW, view);
    renderer.SetTransform(Zandrel::TRANSFORM_PROJECTION, projection);
    renderer.DrawQuad({224, 20, 0}, {288, 20, 0}, {224, 84, 0}, {288, 84, 0}, section, 0xFF00FFFF);
    renderer.SetBlendMode(6);
    renderer.DrawText(font, 20, 120, "Tinmarch: caf\xE9 & \x80 100", 0xFFFFFFFF, 0);
    renderer.DrawTextScaled(font, 20, 150, "Go!", 2, 2, 0xFFFFFF00, 0);
    renderer.SetBlendMode(4);
    renderer.DrawBox(320, 200, 200, 100, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0);
    renderer.EndScene();
    renderer.Present(nullptr, nullptr);
}

TEST(SdlRendererXvfbTest, DrawsInARealWindowAndFollowsItsSize) {
    // ctest asks every test for the dummy driver; this one needs X.
    setenv("SDL_VIDEODRIVER", "x11", 1);
#ifdef SDL_TEST_ASAN
    // Mesa's GL driver keeps memory it never frees and is unloaded before
    // the leak check, where no suppression can name it: under the sanitizer
    // the window is drawn by SDL's software renderer without GL.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
#endif
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display";
    }
    Platform::MessageQueue::Clear();
    auto window =
        Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "Tinmarch", 0, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    auto library = SdlTest::LoadPlugin("sdl_renderer");
    ASSERT_NE(library, nullptr);
    auto* renderer = SdlTest::InterfaceOf<Zandrel::XRenderer>(*library);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->Initialize(640, 480, 16, window.get(), false, nullptr));
    Pump();

    Zandrel::XTexture* texture = renderer->CreateTexture(16, 16, 7);
    NRV::Graphic::ImageData image;
    image.CreateData(16, 16, NRV::Graphic::IDF_A8R8G8B8);
    for (int y = 0; y < 16; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.LineData(y));
        for (int x = 0; x < 16; ++x) {
            line[x] = x < 8 ? 0xFFFFFFFF : 0xFF0000FF;
        }
    }
    ASSERT_TRUE(renderer->FillTexture(texture, image));
    Zandrel::tImageSection section;
    section.Texture = texture;
    section.UpdateCoordinates();
    Zandrel::XFont* font = renderer->CreateDefaultFont();
    ASSERT_NE(font, nullptr);

    // The player makes the window larger: the frame keeps its size and is
    // scaled into the window.
    SDL_SetWindowSize(Platform::SdlWindowOf(window.get()), 1300, 980);
    Pump();
    renderer->WindowResized();
    EXPECT_EQ(renderer->Width(), 640);
    EXPECT_EQ(window->Mapping().scale, 2.0);

    DrawCard(*renderer, section, font);
    ASSERT_TRUE(renderer->SaveScreenshot("sdl_xvfb_card.tga"));
    SdlTest::Picture shot = SdlTest::ReadTga("sdl_xvfb_card.tga");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    EXPECT_EQ(shot.Rgb(21, 21), 0xFF0000u);
    EXPECT_EQ(shot.Rgb(150, 40), 0xFFFFFFu);
    EXPECT_EQ(shot.Rgb(190, 40), 0x0000FFu);
    EXPECT_EQ(shot.Rgb(230, 40), 0x00FFFFu); // white tinted cyan
    EXPECT_EQ(shot.Rgb(280, 40), 0x0000FFu);
    EXPECT_NEAR(double(shot.Rgb(330, 210) & 0xFF), 0x10, 1.0); // the grey behind, halved
    renderer->Release();
}

} // namespace
