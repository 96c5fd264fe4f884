#include "Common/Grafik/ImageData.h"
#include "platform/DebugOutput.h"
#include "platform/Window.h"
#include "sdl/renderer/RendererStates.h"
#include "sdl/renderer/SdlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The plug-in's code used directly, where its counters and debug messages
// show what the interface does not.
class SdlRendererBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "SdlRendererBatchTest", 0,
                                          nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(renderer.Initialize(640, 480, 32, window.get(), false, nullptr));
    }
    void TearDown() override { renderer.Release(); }

    std::unique_ptr<Platform::Window> window;
    SdlRender::SdlRenderer renderer;
};

TEST_F(SdlRendererBatchTest, RunsOfOneTextureGoOutInOneGeometryCall) {
    Zandrel::tImageSection a, b;
    a.Texture = renderer.CreateTexture(8, 8, 7);
    b.Texture = renderer.CreateTexture(8, 8, 7);
    a.UpdateCoordinates();
    b.UpdateCoordinates();

    ASSERT_TRUE(renderer.BeginScene());
    long long before = renderer.GeometryCalls();
    for (int i = 0; i < 100; ++i) {
        renderer.DrawSection(float(i), 0, a, 0xFFFFFFFF, -1, -1, 0);
    }
    renderer.EndScene();
    EXPECT_EQ(renderer.GeometryCalls() - before, 1);

    ASSERT_TRUE(renderer.BeginScene());
    before = renderer.GeometryCalls();
    for (int i = 0; i < 10; ++i) {
        renderer.DrawSection(float(i), 0, i % 2 == 0 ? a : b, 0xFFFFFFFF, -1, -1, 0);
    }
    renderer.SetBlendMode(SdlRender::BLEND_ADDITIVE);
    renderer.DrawSection(0, 0, b, 0xFFFFFFFF, -1, -1, 0);
    renderer.EndScene();
    EXPECT_EQ(renderer.GeometryCalls() - before, 11);
}

TEST_F(SdlRendererBatchTest, OnlyAChangedSceneIsDrawnAndPresented) {
    Zandrel::tImageSection section;
    section.Texture = renderer.CreateTexture(8, 8, 7);
    section.UpdateCoordinates();
    NRV::Graphic::ImageData red;
    red.CreateData(8, 8, NRV::Graphic::IDF_A8R8G8B8);
    for (int y = 0; y < 8; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(red.LineData(y));
        std::fill(line, line + 8, 0xFFFF0000u);
    }

    struct Step {
        const char* name;
        float x;     // below 0: the scene draws nothing
        bool refill; // the texture's pixels change before the scene
        bool drawn;
    };
    const Step steps[] = {
        {"first scene", 10, false, true},           {"the same again", 10, false, false},
        {"moved by a pixel", 11, false, true},      {"still again", 11, false, false},
        {"same quads, new pixels", 11, true, true}, {"an empty scene", -1, false, true},
        {"empty again", -1, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.refill) {
            ASSERT_TRUE(renderer.FillTexture(section.Texture, red));
        }
        const long long drawn = renderer.ScenesDrawn();
        const long long presented = renderer.FramesPresented();
        ASSERT_TRUE(renderer.BeginScene());
        if (step.x >= 0) {
            renderer.DrawSection(step.x, 20, section, 0xFFFFFFFF, -1, -1, 0);
        }
        renderer.EndScene();
        renderer.Present(nullptr, nullptr);
        EXPECT_EQ(renderer.ScenesDrawn() - drawn, step.drawn ? 1 : 0);
        EXPECT_EQ(renderer.FramesPresented() - presented, step.drawn ? 1 : 0);
        // Nothing shown, or SDL's software renderer, which never waits
        // for the refresh: either way the shell paces itself.
        EXPECT_FALSE(renderer.PresentWaitedForRefresh());
    }
    // A frame of a new size holds no scene yet: the same (empty) one is drawn.
    renderer.SetDisplayMode(320, 240, 0, 0);
    const long long drawn = renderer.ScenesDrawn();
    ASSERT_TRUE(renderer.BeginScene());
    renderer.EndScene();
    EXPECT_EQ(renderer.ScenesDrawn() - drawn, 1);
}

TEST_F(SdlRendererBatchTest, QuadsWhollyOutsideTheViewportAreLeftOut) {
    if (renderer.Accelerated()) {
        GTEST_SKIP() << "scaled copies are made by SDL's software renderer only";
    }
    Zandrel::tImageSection section;
    section.Texture = renderer.CreateTexture(8, 8, 7);
    section.UpdateCoordinates();
    renderer.SetViewport({100, 100, 200, 100, 0, 1});

    // Drawn at twice its size, a section the batch takes in needs a copy;
    // each case tints it apart, so that none finds the copy of another.
    struct Case {
        const char* name;
        float x, y;
        bool takenIn;
    };
    const Case cases[] = {
        {"left of it", 80, 120, false},
        {"right of it", 302, 120, false},
        {"above it", 150, 80, false},
        {"below it", 150, 202, false},
        {"across its left edge", 90, 120, true},
        {"across its bottom edge", 150, 190, true},
    };
    std::uint32_t tint = 0xFFFFFFFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(renderer.BeginScene());
        const std::size_t copies = renderer.ScaledCopyCount();
        renderer.DrawSection(c.x, c.y, section, --tint, 16, 16, 0);
        renderer.EndScene();
        EXPECT_EQ(renderer.ScaledCopyCount() - copies, c.takenIn ? 1u : 0u);
    }
}

// Text in an opaque colour is drawn from copies of its glyphs in that
// colour; text fading in or out (another alpha each frame) is not, or each
// step would leave a copy of every glyph.
TEST_F(SdlRendererBatchTest, OnlyTextInAnOpaqueColourIsDrawnFromCopies) {
    if (renderer.Accelerated()) {
        GTEST_SKIP() << "copies are made for SDL's software renderer only";
    }
    Zandrel::XFont* font = renderer.CreateDefaultFont();
    ASSERT_NE(font, nullptr);
    auto copiesMadeBy = [&](std::uint32_t colour) {
        const std::size_t before = renderer.ScaledCopyCount();
        EXPECT_TRUE(renderer.BeginScene());
        renderer.SetBlendMode(SdlRender::BLEND_ALPHA_TEXTURED);
        renderer.DrawText(font, 20, 20, "Fade", colour, 0);
        renderer.EndScene();
        return renderer.ScaledCopyCount() - before;
    };
    EXPECT_EQ(copiesMadeBy(0xFFFFF1CC), 4u);
    EXPECT_EQ(copiesMadeBy(0xFFFFF1CC), 0u); // made once
    for (std::uint32_t alpha = 0x10; alpha < 0xFF; alpha += 0x30) {
        EXPECT_EQ(copiesMadeBy(alpha << 24 | 0xFFF1CC), 0u) << alpha;
    }
}

TEST(SdlRendererMessagesTest, FailuresAreReported) {
    auto window = Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "SdlRendererMessages", 0,
                                           nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SdlRender::SdlRenderer renderer;
    NRV::DebugCapture capture;
    EXPECT_FALSE(renderer.Initialize(640, 480, 16, nullptr, false, nullptr));
    EXPECT_TRUE(capture.Contains("SdlRenderer::Initialize No window"));
    ASSERT_TRUE(renderer.Initialize(640, 480, 16, window.get(), false, nullptr));
    EXPECT_EQ(renderer.CreateTexture(8, 8, 10), nullptr);
    EXPECT_TRUE(capture.Contains("SdlRenderer::CreateTexture Unknown format 10"));
    EXPECT_FALSE(renderer.SaveScreenshot("/nonexistent-folder/shot1.tga"));
    EXPECT_TRUE(capture.Contains("SdlRenderer::SaveScreenshot /nonexistent-folder/shot1.tga"));
    renderer.Release();
}

} // namespace
