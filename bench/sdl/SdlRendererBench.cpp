// Frames of the SDL renderer on SDL's software renderer (dummy video driver,
// so it runs headless): 10,000 quads a frame, batched into geometry calls.

#include "Common/Grafik/ImageData.h"
#include "platform/Window.h"
#include "sdl/renderer/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int QUADS = 10000;

struct Scene {
    std::unique_ptr<Platform::Window> window;
    SdlRender::SdlRenderer renderer;
    Zandrel::tImageSection tile;

    bool Open() {
        // The variable is set before the window is created so that SDL takes the dummy driver; the
        // 1 replaces any value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = Platform::Window::Create(Platform::WS_VISIBLE, 640, 480, "SdlRendererBench", 0,
                                          nullptr, nullptr);
        // On failure Open returns false, and each benchmark skips instead of drawing.
        if (window == nullptr || !renderer.Initialize(640, 480, 32, window.get(), false, nullptr)) {
            return false;
        }
        // A 256 x 256 sheet of 32 x 32 tiles; every quad takes one tile.
        tile.Texture = renderer.CreateTexture(256, 256, 7);
        NRV::Graphic::ImageData image;
        image.CreateData(256, 256, NRV::Graphic::IDF_A8R8G8B8);
        for (int y = 0; y < 256; ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(image.LineData(y));
            for (int x = 0; x < 256; ++x) {
                // Pixels are opaque, with red rising with x and green with y, so each 32 x 32 tile
                // of the sheet differs.
                line[x] = 0xFF000000u | std::uint32_t(x << 16) | std::uint32_t(y << 8);
            }
        }
        renderer.FillTexture(tile.Texture, image);
        tile.Width = 32;
        tile.Height = 32;
        tile.UpdateCoordinates();
        return true;
    }
    // The renderer is released in the destructor body, before the window member, which is declared
    // first, is destroyed.
    ~Scene() { renderer.Release(); }
};

void BM_SdlRendererSectionFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Open()) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        scene.renderer.BeginScene();
        scene.renderer.SetBlendMode(3);
        for (int i = 0; i < QUADS; ++i) {
            // 608 and 448 are the frame size less one tile, so every 32 x 32 quad lies inside 640
            // x 480; i = 100 gives (92, 404).
            float x = float((i * 7) % 608);
            float y = float((i * 13) % 448);
            scene.renderer.DrawSection(x, y, scene.tile, 0xFFFFFFFF, -1, -1, 0);
        }
        scene.renderer.EndScene();
        // EndScene and Present sit in the loop, so each iteration times a whole frame, not only
        // the queuing of quads.
        scene.renderer.Present(nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}
BENCHMARK(BM_SdlRendererSectionFrame)->Unit(benchmark::kMillisecond);

// The level display's way: world-space quads through view and projection.
void BM_SdlRendererWorldQuadFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Open()) {
        state.SkipWithError("no renderer");
        return;
    }
    // Read as row vectors with translation in the last row, view turns world y into 480 - y, and
    // projection maps 0 to 640 in x onto -1 to 1: x = 320 gives 320 * 2 / 640 - 1 = 0.
    Zandrel::Matrix4 view;
    view.m[1][1] = -1;
    view.m[2][2] = -1;
    view.m[3][1] = 480;
    view.m[3][2] = 5;
    Zandrel::Matrix4 projection;
    projection.m[0][0] = 2.0f / 640;
    projection.m[1][1] = 2.0f / 480;
    projection.m[2][2] = 0.01f;
    projection.m[3][0] = -1;
    projection.m[3][1] = -1;
    for (auto _ : state) {
        scene.renderer.BeginScene();
        scene.renderer.SetTransform(Zandrel::TRANSFORM_VIEW, view);
        scene.renderer.SetTransform(Zandrel::TRANSFORM_PROJECTION, projection);
        scene.renderer.SetBlendMode(3);
        for (int i = 0; i < QUADS; ++i) {
            // Columns cycle through 20 and rows through 15, so the 10,000 quads cover the same 300
            // cells, about 33 deep.
            float x = float((i % 100) * 32 % 640);
            float y = float((i / 100) * 32 % 480);
            scene.renderer.DrawQuad({x, y, 0}, {x + 32, y, 0}, {x, y + 32, 0}, {x + 32, y + 32, 0},
                                    scene.tile, 0xFFFFFFFF);
        }
        scene.renderer.EndScene();
        scene.renderer.Present(nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}
BENCHMARK(BM_SdlRendererWorldQuadFrame)->Unit(benchmark::kMillisecond);

// A screen of GUI text: 30 lines, each measured character by character as
// the GUI does when it wraps, then drawn.
void BM_SdlRendererTextFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Open()) {
        state.SkipWithError("no renderer");
        return;
    }
    Zandrel::XFont* font = scene.renderer.CreateDefaultFont();
    if (font == nullptr) {
        state.SkipWithError("no font");
        return;
    }
    // The line has 58 characters; measuring every prefix calls TextWidth 58 times and covers 1,711
    // characters per line, each prefix a new substring, all inside the timing.
    const std::string line = "Lead every soldier to an exit of its own colour: AV Wa To.";
    for (auto _ : state) {
        scene.renderer.BeginScene();
        scene.renderer.SetBlendMode(6);
        int measured = 0;
        for (int i = 0; i < 30; ++i) {
            for (std::size_t n = 1; n <= line.size(); ++n) {
                measured += font->TextWidth(line.substr(0, n));
            }
            // Lines sit 16 pixels apart, the last at y = 464.
            scene.renderer.DrawText(font, 4, float(i * 16), line, 0xFFFFFFFF, 0);
        }
        // Using the summed widths keeps the measuring calls from being removed.
        benchmark::DoNotOptimize(measured);
        scene.renderer.EndScene();
        scene.renderer.Present(nullptr, nullptr);
    }
}
BENCHMARK(BM_SdlRendererTextFrame)->Unit(benchmark::kMillisecond);

} // namespace
