/*
 * Tests of the renderer plug-in loaded from its shared library and driven only through the
 * exported interface, on a 640 by 480 window. Each test opens a scene with BeginScene, draws, and
 * then calls Shot, which ends the scene, presents it, saves a screenshot as TGA and reads it back,
 * so every check is on pixels of the logical frame. LevelView and LevelProjection rebuild the
 * level display's camera so that world rectangles land on known frame pixels. Two parameterised
 * suites run the camera cases and the blend modes through the same fixture, and TearDown releases
 * the renderer before the library holding its code is unloaded.
 */
#include "sdl/renderer/SdlRenderer.h"

#include "Common/Grafik/ImageData.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "sdl/renderer/RendererStates.h"
#include "tests/sdl/SdlTestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using Zandrel::Matrix4;
using Zandrel::Vector3;

// The level display's camera: world pixel (x, y) at frame pixel
// ((x - 320) / zoom - offsetX, (y - 240) / zoom - offsetY + 480).
Matrix4 LevelView(float offsetX, float offsetY, float zoom) {
    // The camera centre in world pixels: the offset is in frame pixels, so it is scaled by the
    // zoom before the half-frame (320, 240) is added.
    float cx = offsetX * zoom + 320;
    float cy = offsetY * zoom + 240;
    Matrix4 view;
    // Negating y turns the world's downward y into the camera's upward y, and translating by +cy
    // instead of -cy goes with that flip. Worked case for offset (-320, 240), zoom 1: cx = 0, cy =
    // 480, so world (64, 32) comes out at frame (64, 32).
    view.m[1][1] = -1;
    view.m[2][2] = -1;
    view.m[3][0] = -cx;
    view.m[3][1] = cy;
    view.m[3][2] = 5;
    return view;
}

// Maps camera x in 0..640*zoom and y in 0..480*zoom onto -1..1, so one frame pixel covers zoom
// world pixels; at zoom 2 the frame shows a world span of 1280 by 960. Depth is divided by 100 to
// keep the z of 5 set by the view inside range.
Matrix4 LevelProjection(float zoom) {
    Matrix4 projection;
    projection.m[0][0] = 2 / (640 * zoom);
    projection.m[1][1] = 2 / (480 * zoom);
    projection.m[2][2] = 1.0f / 100;
    projection.m[3][0] = -1;
    projection.m[3][1] = -1;
    return projection;
}

// Takes only the red byte; the blend cases use greys, and the tint case multiplies a white
// texture, so all channels hold the same level and red stands for all of them.
std::uint32_t Grey(std::uint32_t argb) {
    return (argb >> 16) & 0xFF;
}

// A renderer plug-in loaded by name into a headless window.
class SdlRendererTest : public ::testing::Test {
protected:
    // The queue is cleared first so that messages left by an earlier test cannot reach the new
    // window.
    void SetUp() override {
        Platform::MessageQueue::Clear();
        window = Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "SdlRendererTest", 0,
                                          nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        library = SdlTest::LoadPlugin("sdl_renderer");
        ASSERT_NE(library, nullptr);
        renderer = SdlTest::InterfaceOf<Zandrel::XRenderer>(*library);
        ASSERT_NE(renderer, nullptr);
        // The renderer needs the window it draws to, so the window is created first and must
        // outlive it.
        ASSERT_TRUE(renderer->Initialize(640, 480, 16, window.get(), false, nullptr));
        // The process id in the name keeps parallel test runs from writing over each other's
        // screenshot.
        shotPath = (std::filesystem::temp_directory_path() /
                    ("sdl_renderer_test_" + std::to_string(getpid()) + ".tga"))
                       .string();
    }
    // The order matters: Release runs code inside the plug-in, so it must come before
    // library.reset() unloads it, and the window is dropped only once no renderer uses it.
    void TearDown() override {
        if (renderer != nullptr) {
            renderer->Release();
        }
        library.reset();
        window.reset();
        std::remove(shotPath.c_str());
    }

    // Ends the scene, presents it and reads the frame back.
    SdlTest::Picture Shot() {
        // Callers must have opened the scene with BeginScene; this ends it, so a new scene needs a
        // new BeginScene.
        renderer->EndScene();
        renderer->Present(nullptr, nullptr);
        EXPECT_TRUE(renderer->SaveScreenshot(shotPath));
        return SdlTest::ReadTga(shotPath);
    }

    // A width by height texture filled with one ARGB value, used where only the colour the draw
    // call brings matters.
    Zandrel::XTexture* SolidTexture(std::uint32_t argb, int width = 4, int height = 4) {
        Zandrel::XTexture* texture = renderer->CreateTexture(width, height, 7);
        NRV::Graphic::ImageData image;
        image.CreateData(width, height, NRV::Graphic::IDF_A8R8G8B8);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(image.LineData(y));
            std::fill(line, line + width, argb);
        }
        EXPECT_TRUE(renderer->FillTexture(texture, image));
        return texture;
    }

    // The opaque colour mode ignores alpha, so the whole frame takes exactly argb whatever its
    // alpha byte.
    void Background(std::uint32_t argb) {
        renderer->SetBlendMode(SdlRender::BLEND_OPAQUE_COLOUR);
        renderer->DrawBox(0, 0, 640, 480, argb, argb, argb, argb, 0);
    }

    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::DynamicLibrary> library;
    Zandrel::XRenderer* renderer = nullptr;
    std::string shotPath;
};

// Only the interface entry point may be exported; Symbol returns null for a name the library does
// not export.
TEST_F(SdlRendererTest, ExportsOnlyGetInterface) {
    EXPECT_NE(library->Symbol("GetInterface"), nullptr);
    // The static libraries linked in stay the plug-in's own.
    EXPECT_EQ(library->Symbol("_ZN8Platform7Folders13ProgramFolderB5cxx11Ev"), nullptr);
    EXPECT_EQ(library->Symbol("_ZN3NRV10DebugPrintEPKcz"), nullptr);
}

// The box spans x 10..39 and y 20..59, so the four checks just outside it must read black.
TEST_F(SdlRendererTest, ScreenshotIsA32BitTgaOfTheLogicalFrame) {
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetBlendMode(SdlRender::BLEND_OPAQUE_COLOUR);
    renderer->DrawBox(10, 20, 30, 40, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0);
    SdlTest::Picture shot = Shot();
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    EXPECT_EQ(shot.bits, 32);
    // In the TGA image descriptor byte, 0x08 gives eight alpha bits per pixel and 0x20 a top-left
    // origin, so row 0 of the file is the top of the frame.
    EXPECT_EQ(shot.descriptor, 0x28);
    EXPECT_EQ(shot.At(10, 20), 0xFFFF0000u);
    EXPECT_EQ(shot.At(39, 59), 0xFFFF0000u);
    // Pixels never drawn come out as opaque black, with alpha 0xFF, not as zero.
    EXPECT_EQ(shot.At(9, 20), 0xFF000000u);
    EXPECT_EQ(shot.At(40, 59), 0xFF000000u);
    EXPECT_EQ(shot.At(39, 60), 0xFF000000u);
}

// The first scene paints the whole frame white; the second draws nothing, so any white left at the
// centre would mean the frame was not cleared.
TEST_F(SdlRendererTest, EveryFrameStartsBlack) {
    ASSERT_TRUE(renderer->BeginScene());
    Background(0xFFFFFFFF);
    Shot();
    ASSERT_TRUE(renderer->BeginScene());
    EXPECT_EQ(Shot().At(320, 240), 0xFF000000u);
}

struct CameraCase {
    const char* name;
    float offsetX, offsetY, zoom;
    Vector3 worldCorner, worldSize;
    // Derived from LevelView's mapping with the case's offset and zoom, e.g. ZoomTwo: world (640,
    // 480) goes to ((640 - 320) / 2 + 160, (480 - 240) / 2 - 360 + 480) = (320, 240), and 64 world
    // pixels become 32 frame pixels.
    int left, top, right, bottom; // frame pixels covered, right and bottom exclusive
};

class SdlRendererCameraTest : public SdlRendererTest,
                              public ::testing::WithParamInterface<CameraCase> {};

// The two inner corners must be magenta and the four pixels just outside each edge black, so the
// rectangle is off by no pixel on any side.
TEST_P(SdlRendererCameraTest, LevelCameraPutsWorldRectanglesOnTheirFramePixels) {
    const CameraCase& c = GetParam();
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetTransform(Zandrel::TRANSFORM_VIEW, LevelView(c.offsetX, c.offsetY, c.zoom));
    renderer->SetTransform(Zandrel::TRANSFORM_PROJECTION, LevelProjection(c.zoom));
    renderer->SetTransform(Zandrel::TRANSFORM_WORLD, Matrix4::Identity());
    renderer->SetBlendMode(SdlRender::BLEND_ALPHA_TEXTURED);
    renderer->DrawRect(c.worldCorner, c.worldSize, 0xFFFF00FF);
    SdlTest::Picture shot = Shot();
    ASSERT_EQ(shot.width, 640);
    EXPECT_EQ(shot.Rgb(c.left, c.top), 0xFF00FFu);
    EXPECT_EQ(shot.Rgb(c.right - 1, c.bottom - 1), 0xFF00FFu);
    EXPECT_EQ(shot.Rgb(c.left - 1, c.top), 0u);
    EXPECT_EQ(shot.Rgb(c.left, c.top - 1), 0u);
    EXPECT_EQ(shot.Rgb(c.right, c.bottom - 1), 0u);
    EXPECT_EQ(shot.Rgb(c.right - 1, c.bottom), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, SdlRendererCameraTest,
    ::testing::Values(
        // A new level: world pixels are frame pixels.
        CameraCase{"NewLevel", -320, 240, 1, {64, 32, 0}, {32, 32, 0}, 64, 32, 96, 64},
        // Zoom 2 shows world 0..1279 x 0..959 in the frame.
        CameraCase{"ZoomTwo", -160, 360, 2, {640, 480, 0}, {64, 64, 0}, 320, 240, 352, 272},
        // The offset moves the view by frame pixels.
        CameraCase{"Offset", -300, 250, 1, {64, 32, 0}, {32, 32, 0}, 44, 22, 76, 54}),
    [](const auto& info) { return std::string(info.param.name); });

// Worked case: frame (100, 50) at offset (-160, 360), zoom 2 gives world ((100 - 160) * 2 + 320,
// (50 + 360 - 480) * 2 + 240) = (200, 100); LevelView's mapping takes (200, 100) back to (100,
// 50).
TEST_F(SdlRendererTest, UnprojectTakesFramePixelsBackToTheWorld) {
    Matrix4 view = LevelView(-160, 360, 2);
    Matrix4 projection = LevelProjection(2);
    Matrix4 unproject;
    renderer->BuildUnprojectMatrix(unproject, projection, view);
    Vector3 world = renderer->TransformPoint({100, 50, 0}, unproject);
    // wx = (sx + offsetX) * zoom + 320, wy = (sy + offsetY - 480) * zoom + 240
    EXPECT_NEAR(world.x, (100 - 160) * 2 + 320, 1e-2);
    EXPECT_NEAR(world.y, (50 + 360 - 480) * 2 + 240, 1e-2);
}

TEST_F(SdlRendererTest, QuadsShowTheirSectionTurnedByItsRotation) {
    // Quarters red, green / blue, white.
    Zandrel::XTexture* texture = renderer->CreateTexture(8, 8, 7);
    ASSERT_NE(texture, nullptr);
    NRV::Graphic::ImageData image;
    image.CreateData(8, 8, NRV::Graphic::IDF_A8R8G8B8);
    const std::uint32_t quarters[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int y = 0; y < 8; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.LineData(y));
        for (int x = 0; x < 8; ++x) {
            // Each 4 by 4 quarter takes one colour: (y / 4) * 2 + x / 4 gives 0 top-left red, 1
            // top-right green, 2 bottom-left blue, 3 bottom-right white.
            line[x] = quarters[(y / 4) * 2 + x / 4];
        }
    }
    ASSERT_TRUE(renderer->FillTexture(texture, image));
    Zandrel::tImageSection section;
    section.Texture = texture;
    section.UpdateCoordinates();

    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetTransform(Zandrel::TRANSFORM_VIEW, LevelView(-320, 240, 1));
    renderer->SetTransform(Zandrel::TRANSFORM_PROJECTION, LevelProjection(1));
    renderer->SetBlendMode(SdlRender::BLEND_ALPHA_TEXTURED);
    // With the NewLevel camera world pixels are frame pixels, so the quad covers frame 0..63 and
    // each quarter 32 pixels, sampled at its centre at 16 and 48.
    renderer->DrawQuad({0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {64, 64, 0}, section, 0xFFFFFFFF);
    Zandrel::tImageSection turned = section;
    turned.Flags = 1; // a quarter turn clockwise
    renderer->DrawSection(100, 0, turned, 0xFFFFFFFF, 64, 64, 0);
    SdlTest::Picture shot = Shot();
    EXPECT_EQ(shot.Rgb(16, 16), 0xFF0000u);
    EXPECT_EQ(shot.Rgb(48, 16), 0x00FF00u);
    EXPECT_EQ(shot.Rgb(16, 48), 0x0000FFu);
    EXPECT_EQ(shot.Rgb(48, 48), 0xFFFFFFu);
    // Turned a quarter clockwise, the old bottom-left (blue) moves to the top-left, red to the
    // top-right, green to the bottom-right and white to the bottom-left.
    EXPECT_EQ(shot.Rgb(116, 16), 0x0000FFu);
    EXPECT_EQ(shot.Rgb(148, 16), 0xFF0000u);
    EXPECT_EQ(shot.Rgb(116, 48), 0xFFFFFFu);
    EXPECT_EQ(shot.Rgb(148, 48), 0x00FF00u);
}

struct BlendCase {
    const char* name;
    int mode;
    std::uint32_t background;
    std::uint32_t colour;
    bool textured;
    // Sampled at (125, 125), the middle of the 50 by 50 drawing at (100, 100), with a tolerance of
    // 2 for rounding in the blend.
    std::uint32_t expected; // grey level of the red channel
};

class SdlRendererBlendTest : public SdlRendererTest,
                             public ::testing::WithParamInterface<BlendCase> {};

TEST_P(SdlRendererBlendTest, ModeDecidesHowColourMeetsTheFrame) {
    const BlendCase& c = GetParam();
    Zandrel::XTexture* white = SolidTexture(0xFFFFFFFF);
    Zandrel::tImageSection section;
    section.Texture = white;
    section.UpdateCoordinates();
    ASSERT_TRUE(renderer->BeginScene());
    Background(c.background);
    renderer->SetBlendMode(c.mode);
    if (c.textured) {
        renderer->DrawSection(100, 100, section, c.colour, 50, 50, 0);
    } else {
        renderer->DrawBox(100, 100, 50, 50, c.colour, c.colour, c.colour, c.colour, 0);
    }
    // A white texture times the vertex colour gives back the vertex colour, so textured and
    // untextured cases can be compared by the same grey level.
    EXPECT_NEAR(double(Grey(Shot().At(125, 125))), double(c.expected), 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SdlRendererBlendTest,
    ::testing::Values(
        BlendCase{"OpaqueColourIgnoresAlpha", 2, 0xFFFFFFFF, 0x80000000, false, 0},
        BlendCase{"OpaqueTexturedIgnoresAlpha", 1, 0xFFFFFFFF, 0x00404040, true, 0x40},
        BlendCase{"TranslucentBoxDarkensByHalf", 4, 0xFFFFFFFF, 0x80000000, false, 0x7F},
        BlendCase{"TexturedAlpha", 3, 0xFF000000, 0x80FFFFFF, true, 0x80},
        BlendCase{"GuiModeBlends", 6, 0xFF000000, 0x40FFFFFF, true, 0x40},
        BlendCase{"AdditiveAdds", 5, 0xFF404040, 0xFF404040, false, 0x80},
        BlendCase{"TintMultiplies", 3, 0xFF000000, 0xFF808080, true, 0x80}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlRendererTest, StatesSwitchColourAlphaAndLighting) {
    Zandrel::XTexture* white = SolidTexture(0xFFFFFFFF);
    Zandrel::tImageSection section;
    section.Texture = white;
    section.UpdateCoordinates();
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetTransform(Zandrel::TRANSFORM_VIEW, LevelView(-320, 240, 1));
    renderer->SetTransform(Zandrel::TRANSFORM_PROJECTION, LevelProjection(1));
    // The light and colour-alpha states persist across draw calls, so each is set back right after
    // the quad that needs it.
    renderer->SetBlendMode(SdlRender::BLEND_GUI);
    // Colour alpha off: a translucent colour only tints.
    renderer->SetState(SdlRender::STATE_COLOUR_ALPHA, 0);
    // At 0x20 alpha this would hardly show if blended; with colour alpha off it must come out
    // fully red over the black frame.
    renderer->DrawSection(0, 0, section, 0x20FF0000, 32, 32, 0);
    renderer->SetState(SdlRender::STATE_COLOUR_ALPHA, 1);
    // Lighting modulates world quads by the light's colour.
    Zandrel::tLight light;
    light.Color = 0xFF808080;
    renderer->SetLight(light);
    renderer->SetState(SdlRender::STATE_LIGHTING, 1);
    // World x 64..96 lands on frame x 64..96 with this camera; a 0x80 grey light on a white
    // texture must give a level of 0x80.
    renderer->DrawQuad({64, 0, 0}, {96, 0, 0}, {64, 32, 0}, {96, 32, 0}, section, 0xFFFFFFFF);
    renderer->SetState(SdlRender::STATE_LIGHTING, 0);
    renderer->DrawQuad({128, 0, 0}, {160, 0, 0}, {128, 32, 0}, {160, 32, 0}, section, 0xFFFFFFFF);
    SdlTest::Picture shot = Shot();
    EXPECT_EQ(shot.Rgb(16, 16), 0xFF0000u);
    EXPECT_NEAR(double(Grey(shot.At(80, 16))), 0x80, 1.0);
    EXPECT_EQ(shot.Rgb(144, 16), 0xFFFFFFu);
}

TEST_F(SdlRendererTest, ViewportClipsDrawingAndStaysOnTheFrame) {
    // The viewport stays set across BeginScene, and the box drawn over the whole frame must show
    // only inside x and y 100..149.
    renderer->SetViewport({100, 100, 50, 50, 0, 1});
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetBlendMode(SdlRender::BLEND_OPAQUE_COLOUR);
    renderer->DrawBox(0, 0, 640, 480, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0);
    SdlTest::Picture shot = Shot();
    EXPECT_EQ(shot.Rgb(100, 100), 0x00FF00u);
    EXPECT_EQ(shot.Rgb(149, 149), 0x00FF00u);
    EXPECT_EQ(shot.Rgb(99, 120), 0u);
    EXPECT_EQ(shot.Rgb(150, 120), 0u);

    // Clamped to the 640 by 480 frame: width 640 - 600 = 40 and height 480 - 400 = 80.
    renderer->SetViewport({600, 400, 100, 100, 0, 1});
    Zandrel::tViewport clamped = renderer->GetViewport();
    EXPECT_EQ(clamped.X, 600);
    EXPECT_EQ(clamped.Width, 40);
    EXPECT_EQ(clamped.Height, 80);
    // A negative origin is moved to 0 and a negative width becomes 0, which leaves an empty
    // viewport.
    renderer->SetViewport({-10, -10, -5, 20, 0, 1});
    clamped = renderer->GetViewport();
    EXPECT_EQ(clamped.X, 0);
    EXPECT_EQ(clamped.Width, 0);
    // An empty viewport hides everything, turned sections too.
    ASSERT_TRUE(renderer->BeginScene());
    Zandrel::tImageSection turned;
    turned.Texture = SolidTexture(0xFFFFFFFF);
    turned.UpdateCoordinates();
    turned.Flags = 1;
    renderer->DrawBox(0, 0, 640, 480, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0);
    renderer->DrawSection(0, 0, turned, 0xFFFFFFFF, 640, 480, 0);
    shot = Shot();
    EXPECT_EQ(shot.Rgb(0, 5), 0u);
    EXPECT_EQ(shot.Rgb(320, 240), 0u);
}

TEST_F(SdlRendererTest, FramesOutlineTheirRectangle) {
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetTransform(Zandrel::TRANSFORM_VIEW, LevelView(-320, 240, 1));
    renderer->SetTransform(Zandrel::TRANSFORM_PROJECTION, LevelProjection(1));
    renderer->SetBlendMode(SdlRender::BLEND_OPAQUE_COLOUR);
    // Corner (10, 10) and size (20, 10) give an outline over x 10..29 and y 10..19; (20, 15) is
    // inside and must stay black, (30, 15) lies just right of it.
    renderer->DrawFrame({10, 10, 0}, {20, 10, 0}, 0xFF00FF00);
    SdlTest::Picture shot = Shot();
    EXPECT_EQ(shot.Rgb(10, 10), 0x00FF00u);
    EXPECT_EQ(shot.Rgb(29, 19), 0x00FF00u);
    EXPECT_EQ(shot.Rgb(20, 19), 0x00FF00u);
    EXPECT_EQ(shot.Rgb(20, 15), 0u);
    EXPECT_EQ(shot.Rgb(30, 15), 0u);
}

TEST_F(SdlRendererTest, DefaultFontMeasuresWhatItDraws) {
    Zandrel::XFont* font = renderer->CreateDefaultFont();
    ASSERT_NE(font, nullptr);
    // The default font is made once; a second call hands back the same object.
    EXPECT_EQ(renderer->CreateDefaultFont(), font);
    EXPECT_EQ(font->TextWidth(""), 0);
    const int width = font->TextWidth("Hello");
    EXPECT_GT(width, 15);
    // Widths add up exactly, so the font has no spacing that depends on the neighbouring
    // characters.
    EXPECT_EQ(font->TextWidth("HelloHello"), 2 * width);
    EXPECT_GT(font->TextWidth("\xE9"), 0);       // e acute, code page 1252
    EXPECT_EQ(font->TextWidth("\x81\x01\n"), 0); // undefined and control bytes
    EXPECT_GT(font->TextHeight(), 8);
    EXPECT_GE(font->LineHeight(), font->TextHeight());

    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetBlendMode(SdlRender::BLEND_OPAQUE_COLOUR); // text blends anyway
    renderer->DrawText(font, 100, 100, "Hello", 0xFFFFFFFF, 0);
    renderer->DrawTextScaled(font, 100, 200, "Hello", 2, 2, 0xFFFFFFFF, 0);
    SdlTest::Picture shot = Shot();
    // Finds the leftmost and rightmost non-black column in rows top..bottom; starting with left
    // 640 and right -1 makes right < left when nothing was drawn.
    auto ink = [&](int top, int bottom, int& left, int& right) {
        left = 640;
        right = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (shot.Rgb(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
    };
    int left = 0, right = 0;
    ink(90, 100 + font->TextHeight() + 5, left, right);
    ASSERT_GE(right, left) << "no text drawn";
    EXPECT_GE(left, 100);
    EXPECT_LE(right, 100 + width);
    // The last glyph may end a few pixels short of the measured width, so 4 pixels are allowed at
    // scale 1 and 8 at scale 2.
    EXPECT_GE(right, 100 + width - 4);
    ink(190, 200 + 2 * font->TextHeight() + 5, left, right);
    EXPECT_GE(right, 100 + 2 * width - 8);
    EXPECT_LE(right, 100 + 2 * width);
}

TEST_F(SdlRendererTest, DisplayModesFillWholeRecordsOnly) {
    const int count = renderer->DisplayModeCount();
    ASSERT_GE(count, 1);
    std::vector<Zandrel::tDisplayMode> modes(count + 1, {-1, -1, -1, -1});
    // The size passed is in bytes at 16 per record, so count * 16 + 15 holds only count whole
    // records; the sentinel at modes[count] shows nothing was written past them.
    EXPECT_EQ(renderer->GetDisplayModes(modes.data(), count * 16 + 15), count);
    EXPECT_GT(modes[0].Width, 0);
    EXPECT_GT(modes[0].Height, 0);
    EXPECT_EQ(modes[count].Width, -1);
    modes.assign(2, {-1, -1, -1, -1});
    EXPECT_EQ(renderer->GetDisplayModes(modes.data(), 16), 1);
    EXPECT_EQ(modes[1].Width, -1);
    EXPECT_EQ(renderer->GetDisplayModes(modes.data(), 15), 0);
    EXPECT_EQ(renderer->GetDisplayModes(nullptr, 64), 0);
}

TEST_F(SdlRendererTest, DisplayModeSetsTheLogicalSize) {
    // The new logical size must reach both the window's client area and the screenshot, which is
    // 320 by 200 from then on.
    renderer->SetDisplayMode(320, 200, 4, 1);
    EXPECT_EQ(renderer->Width(), 320);
    EXPECT_EQ(renderer->Height(), 200);
    EXPECT_EQ(window->ClientRect().right, 320);
    ASSERT_TRUE(renderer->BeginScene());
    Background(0xFFFFFFFF);
    SdlTest::Picture shot = Shot();
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 200);
    EXPECT_EQ(shot.Rgb(319, 199), 0xFFFFFFu);
}

TEST_F(SdlRendererTest, FullScreenTogglesBothWays) {
    const bool before = renderer->IsFullscreen();
    // A driver without full screen makes the toggle fail; the test then ends, since nothing
    // changed that could be checked.
    if (!renderer->ToggleFullscreen()) {
        GTEST_SKIP() << "the video driver has no full screen";
    }
    EXPECT_NE(renderer->IsFullscreen(), before);
    EXPECT_TRUE(renderer->ToggleFullscreen());
    EXPECT_EQ(renderer->IsFullscreen(), before);
}

TEST_F(SdlRendererTest, TexturesRefuseWhatCannotBeMade) {
    EXPECT_EQ(renderer->CreateTexture(16, 16, 0), nullptr);
    EXPECT_EQ(renderer->CreateTexture(16, 16, 10), nullptr);
    EXPECT_EQ(renderer->CreateTexture(0, 16, 7), nullptr);
    // A zero width and a height of 100000 are both refused, as are formats 0 and 10.
    EXPECT_EQ(renderer->CreateTexture(16, 100000, 7), nullptr);
    Zandrel::XTexture* texture = renderer->CreateTexture(16, 8, 4);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Format(), 4);
    EXPECT_EQ(texture->Width(), 16);
    EXPECT_EQ(texture->Height(), 8);

    NRV::Graphic::ImageData empty;
    EXPECT_FALSE(renderer->FillTexture(texture, empty));
    {
        NRV::Graphic::ImageData image;
        image.CreateData(2, 2, NRV::Graphic::IDF_A8R8G8B8);
        // A texture the renderer did not make: filling it must fail, and releasing it must leave
        // it untouched rather than act on it.
        struct Foreign : Zandrel::XTexture {
            int Format() const override { return 7; }
            int Width() const override { return 2; }
            int Height() const override { return 2; }
        } foreign;
        EXPECT_FALSE(renderer->FillTexture(&foreign, image));
        renderer->ReleaseTexture(&foreign); // ignored
    }
    renderer->ReleaseTexture(texture);
}

TEST_F(SdlRendererTest, OpaqueFormatsIgnoreTheImagesAlpha) {
    // A texture of a format without alpha shows an image's transparent
    // pixels in their colour.
    Zandrel::XTexture* texture = renderer->CreateTexture(4, 4, NRV::Graphic::IDF_X8R8G8B8);
    NRV::Graphic::ImageData image;
    // Only the texture's 4 by 4 pixels are taken from the 8 by 8 image, so the drawing ends at x
    // 13 and x 14 stays black.
    image.CreateData(8, 8, NRV::Graphic::IDF_A8R8G8B8); // larger: cut to the texture
    for (int y = 0; y < 8; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.LineData(y));
        std::fill(line, line + 8, 0x000000FFu);
    }
    ASSERT_TRUE(renderer->FillTexture(texture, image));
    Zandrel::tImageSection section;
    section.Texture = texture;
    section.UpdateCoordinates();
    ASSERT_TRUE(renderer->BeginScene());
    renderer->SetBlendMode(SdlRender::BLEND_ALPHA_TEXTURED);
    renderer->DrawSection(10, 10, section, 0xFFFFFFFF, -1, -1, 0);
    SdlTest::Picture shot = Shot();
    // The image's alpha is 0, yet the pixel shows the blue at full strength.
    EXPECT_EQ(shot.Rgb(10, 10), 0x0000FFu);
    EXPECT_EQ(shot.Rgb(13, 13), 0x0000FFu);
    EXPECT_EQ(shot.Rgb(14, 13), 0u);
}

// An opaque picture may be kept without alpha; filled again in part with
// translucent pixels, it must blend there and keep the rest.
TEST_F(SdlRendererTest, APictureRefilledWithTranslucentPixelsBlends) {
    Zandrel::tImageSection section;
    section.Texture = SolidTexture(0xFF0000FFu);
    section.UpdateCoordinates();
    // The first pass draws the opaque texture as filled; the second fills its left two columns
    // with half-transparent blue first.
    for (std::uint32_t argb : {0xFF0000FFu, 0x800000FFu}) {
        if (argb != 0xFF0000FFu) {
            NRV::Graphic::ImageData image;
            image.CreateData(2, 4, NRV::Graphic::IDF_A8R8G8B8);
            for (int y = 0; y < 4; ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(image.LineData(y));
                std::fill(line, line + 2, argb);
            }
            ASSERT_TRUE(renderer->FillTexture(section.Texture, image));
        }
        ASSERT_TRUE(renderer->BeginScene());
        Background(0xFFFF0000u);
        renderer->SetBlendMode(SdlRender::BLEND_ALPHA_TEXTURED);
        renderer->DrawSection(10, 10, section, 0xFFFFFFFF, -1, -1, 0);
        const SdlTest::Picture shot = Shot();
        // Pixel (11, 11) lies in texture column 1, inside the refill; (13, 11) lies in column 3,
        // outside it.
        const std::uint32_t shown = shot.Rgb(11, 11);
        EXPECT_EQ(shot.Rgb(13, 11), 0x0000FFu) << "outside the fill";
        if (argb == 0xFF0000FFu) {
            EXPECT_EQ(shown, 0x0000FFu);
        } else {
            // Half of the red background and half of the blue: red 255 * (1 - 128 / 255) = 0x7F
            // and blue 0x80.
            EXPECT_NEAR(int(shown >> 16), 0x7F, 1) << "half the red background shows";
            EXPECT_NEAR(int(shown & 0xFF), 0x80, 1);
        }
    }
}

// A scene that changed in part is drawn again only where it changed; the
// frame must come out as a drawing of the whole scene would make it.
TEST_F(SdlRendererTest, PartlyChangedScenesComeOutAsWholeDrawings) {
    Zandrel::XTexture* picture = renderer->CreateTexture(640, 480, 7);
    NRV::Graphic::ImageData pattern;
    pattern.CreateData(640, 480, NRV::Graphic::IDF_A8R8G8B8);
    for (int y = 0; y < 480; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(pattern.LineData(y));
        for (int x = 0; x < 640; ++x) {
            // Each channel follows its own pattern in x and y, so a pixel drawn from the wrong
            // place or left stale differs from the whole drawing.
            line[x] = 0xFF000000u | std::uint32_t(x * 7 % 256) << 16 |
                      std::uint32_t(y * 3 % 256) << 8 | std::uint32_t((x ^ y) & 0xFF);
        }
    }
    ASSERT_TRUE(renderer->FillTexture(picture, pattern));
    Zandrel::tImageSection whole;
    whole.Texture = picture;
    whole.UpdateCoordinates();
    Zandrel::tImageSection corner = whole;
    corner.X = 5;
    corner.Y = 7;
    corner.Width = 20;
    corner.Height = 16;
    corner.UpdateCoordinates();
    Zandrel::XFont* font = renderer->CreateDefaultFont();
    ASSERT_NE(font, nullptr);
    // Stretched, translucent, tinted and fractionally placed sections plus text and a translucent
    // box; only the moving parts change between the two calls with different x and text.
    auto scene = [&](float x, const char* text) {
        ASSERT_TRUE(renderer->BeginScene());
        renderer->SetBlendMode(SdlRender::BLEND_ALPHA_TEXTURED);
        renderer->DrawSection(0, 0, whole, 0xFFFFFFFF, -1, -1, 0);
        renderer->DrawSection(x, 300.5f, corner, 0xFFFFFFFF, 50, 33, 0); // stretched
        renderer->DrawSection(x + 3, 340, corner, 0x80FFFFFF, -1, -1, 0);
        renderer->DrawSection(200, 100, corner, 0xFF80FF80, -1, -1, 0); // still
        renderer->DrawText(font, x, 320, text, 0xFFFFFF00, 0);
        renderer->SetBlendMode(SdlRender::BLEND_ALPHA_COLOUR);
        renderer->DrawBox(0, 310, 640, 20, 0x80102030, 0x80102030, 0x80102030, 0x80102030, 0);
    };
    scene(10, "Tinmarch");
    Shot();
    // Drawn right after the first scene, so only the parts that moved must be drawn again.
    scene(37.25f, "Tin soldiers");
    SdlTest::Picture partly = Shot();
    // A new texture makes the next scene draw whole.
    renderer->CreateTexture(1, 1, 7);
    scene(37.25f, "Tin soldiers");
    SdlTest::Picture wholly = Shot();
    ASSERT_EQ(partly.argb.size(), wholly.argb.size());
    int differing = 0;
    for (std::size_t i = 0; i < partly.argb.size(); ++i) {
        differing += partly.argb[i] != wholly.argb[i] ? 1 : 0;
    }
    // Every pixel of the partly drawn frame must equal the whole drawing, with no tolerance.
    EXPECT_EQ(differing, 0);
}

TEST_F(SdlRendererTest, NothingIsDrawnOutsideAScene) {
    // Drawn before BeginScene, so the box must not reach the frame: the next scene reads black.
    renderer->SetBlendMode(SdlRender::BLEND_OPAQUE_COLOUR);
    renderer->DrawBox(0, 0, 640, 480, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    ASSERT_TRUE(renderer->BeginScene());
    EXPECT_EQ(Shot().At(1, 1), 0xFF000000u);
    // After Release, scenes, textures and screenshots all fail; TearDown calls Release again on
    // the released renderer.
    renderer->Release();
    EXPECT_FALSE(renderer->BeginScene());
    EXPECT_EQ(renderer->CreateTexture(4, 4, 7), nullptr);
    EXPECT_FALSE(renderer->SaveScreenshot(shotPath));
}

} // namespace
