/*
 * Implements the recording renderer. Each overridden draw or state call appends one Call through
 * Record, converting its integer, colour and float arguments to doubles in parameter order. Calls
 * that change state the getters read (size, fullscreen flag, viewport) then update that state too.
 * Textures made by CreateTexture are owned in textures_ until ReleaseTexture removes them, and the
 * pointer handed out is the one later stored in Calls. GetDisplayModes, BuildUnprojectMatrix and
 * TransformPoint answer without recording anything.
 */
#include "tests/testkit/RecordingRenderer.h"

#include <algorithm>

namespace Testkit {

// Only the viewport's size is set here. Initialize later replaces the whole viewport with origin
// 0,0 and last fields 0 and 1.
RecordingRenderer::RecordingRenderer(int width, int height) : width_(width), height_(height) {
    viewport_.Width = width;
    viewport_.Height = height;
}

// Returns copies in recording order, so later calls or ClearCalls do not change a list already
// taken.
std::vector<Call> RecordingRenderer::CallsNamed(const std::string& name) const {
    std::vector<Call> result;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(result),
                 [&](const Call& c) { return c.Name == name; });
    return result;
}

void RecordingRenderer::Record(std::string name, std::vector<double> numbers, std::string text,
                               const Zandrel::XTexture* texture) {
    // Matrix is left default-constructed. Only SetTransform fills it in after this push.
    calls_.push_back({std::move(name), std::move(numbers), std::move(text), texture, {}});
}

void RecordingRenderer::ReleaseTexture(Zandrel::XTexture* texture) {
    Record("ReleaseTexture", {}, {}, texture);
    // The call is recorded before the texture is destroyed, so the Call keeps the pointer value;
    // afterwards it may only be compared, not dereferenced. A pointer the renderer did not create
    // matches nothing and is only recorded.
    std::erase_if(textures_, [&](const auto& t) { return t.get() == texture; });
}

bool RecordingRenderer::Initialize(int width, int height, int bits, Platform::WindowHandle,
                                   bool fullscreen, NRV::IEnvironment*) {
    // fullscreen is stored as 1 or 0 among the numbers.
    Record("Initialize", {double(width), double(height), double(bits), double(fullscreen)});
    width_ = width;
    height_ = height;
    fullscreen_ = fullscreen;
    viewport_ = {0, 0, width, height, 0, 1};
    return true;
}

void RecordingRenderer::Release() {
    Record("Release", {});
}
void RecordingRenderer::PrepareShutdown() {
    Record("PrepareShutdown", {});
}
void RecordingRenderer::WindowResized() {
    Record("WindowResized", {});
}

void RecordingRenderer::SetTransform(int kind, const Zandrel::Matrix4& matrix) {
    Record("SetTransform", {double(kind)});
    // back() is the entry Record has just added, so the matrix lands on this SetTransform call.
    calls_.back().Matrix = matrix;
}

bool RecordingRenderer::BeginScene() {
    Record("BeginScene", {});
    return beginSceneResult;
}

void RecordingRenderer::EndScene() {
    Record("EndScene", {});
}

void RecordingRenderer::Present(const Zandrel::tRect* source, const Zandrel::tRect* target) {
    // Only whether each rectangle was given is recorded, as 1 or 0, not its coordinates.
    Record("Present", {double(source != nullptr), double(target != nullptr)});
}

bool RecordingRenderer::ToggleFullscreen() {
    Record("ToggleFullscreen", {});
    fullscreen_ = !fullscreen_;
    return true;
}

// Recorded only: Width, Height and the viewport keep their values.
void RecordingRenderer::SetDisplayMode(int width, int height, int format, int flags) {
    Record("SetDisplayMode", {double(width), double(height), double(format), double(flags)});
}

void RecordingRenderer::SetState(int state, std::uint32_t value) {
    Record("SetState", {double(state), double(value)});
}

void RecordingRenderer::SetViewport(const Zandrel::tViewport& viewport) {
    Record("SetViewport", {double(viewport.X), double(viewport.Y), double(viewport.Width),
                           double(viewport.Height)});
    // Stored after recording, so GetViewport returns exactly the last viewport set.
    viewport_ = viewport;
}

Zandrel::XTexture* RecordingRenderer::CreateTexture(int width, int height, int format) {
    Record("CreateTexture", {double(width), double(height), double(format)});
    // The texture stays alive in textures_ until ReleaseTexture, so its address is stable in every
    // recorded call until then.
    textures_.push_back(std::make_unique<RecordedTexture>(width, height, format));
    return textures_.back().get();
}

void RecordingRenderer::SetTexture(int stage, Zandrel::XTexture* texture) {
    Record("SetTexture", {double(stage)}, {}, texture);
}

bool RecordingRenderer::FillTexture(Zandrel::XTexture* texture, const NRV::Graphic::ImageData&) {
    Record("FillTexture", {}, {}, texture);
    return true;
}

void RecordingRenderer::SetLight(const Zandrel::tLight& light) {
    // Only the light's colour is recorded.
    Record("SetLight", {double(light.Color)});
}

Zandrel::XFont* RecordingRenderer::CreateDefaultFont() {
    Record("CreateDefaultFont", {});
    // Every call returns the same member font, so the fixed glyph metrics apply to all text drawn.
    return &font_;
}

void RecordingRenderer::DrawTextScaled(Zandrel::XFont*, float x, float y, const std::string& text,
                                       float scaleX, float scaleY, std::uint32_t colour, float z) {
    // float converts to double exactly, so tests can compare positions, scales and z with ==.
    Record("DrawTextScaled", {x, y, scaleX, scaleY, double(colour), z}, text);
}

void RecordingRenderer::DrawText(Zandrel::XFont*, float x, float y, const std::string& text,
                                 std::uint32_t colour, float z) {
    Record("DrawText", {x, y, double(colour), z}, text);
}

void RecordingRenderer::DrawFrame(Zandrel::Vector3 p, Zandrel::Vector3 s, std::uint32_t colour) {
    Record("DrawFrame", {p.x, p.y, p.z, s.x, s.y, s.z, double(colour)});
}

void RecordingRenderer::DrawRect(Zandrel::Vector3 p, Zandrel::Vector3 s, std::uint32_t colour) {
    Record("DrawRect", {p.x, p.y, p.z, s.x, s.y, s.z, double(colour)});
}

void RecordingRenderer::DrawBox(float x, float y, float w, float h, std::uint32_t topLeft,
                                std::uint32_t topRight, std::uint32_t bottomLeft,
                                std::uint32_t bottomRight, float z) {
    Record("DrawBox", {x, y, w, h, double(topLeft), double(topRight), double(bottomLeft),
                       double(bottomRight), z});
}

void RecordingRenderer::DrawQuad(Zandrel::Vector3 a, Zandrel::Vector3 b, Zandrel::Vector3 c,
                                 Zandrel::Vector3 d, const Zandrel::tImageSection& section,
                                 std::uint32_t colour) {
    // The section's texture becomes the call's texture. The section rectangle itself is not
    // recorded for quads, unlike DrawSection.
    Record("DrawQuad", {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z, double(colour)},
           {}, section.Texture);
}

void RecordingRenderer::DrawSection(float x, float y, const Zandrel::tImageSection& section,
                                    std::uint32_t colour, float w, float h, float z) {
    Record("DrawSection",
           {x, y, double(section.X), double(section.Y), double(section.Width),
            double(section.Height), double(colour), w, h, z},
           {}, section.Texture);
}

void RecordingRenderer::SetBlendMode(int mode) {
    Record("SetBlendMode", {double(mode)});
}

bool RecordingRenderer::SaveScreenshot(const std::string& fileName) {
    Record("SaveScreenshot", {}, fileName);
    return true;
}

int RecordingRenderer::GetDisplayModes(Zandrel::tDisplayMode* modes, int bytes) {
    // bytes is a buffer size in bytes. With three modes stored and room for two entries, count is
    // 2 and only two are copied.
    int count = std::min<int>(int(displayModes.size()), bytes / int(sizeof(Zandrel::tDisplayMode)));
    std::copy_n(displayModes.begin(), count, modes);
    return count;
}

Zandrel::Matrix4& RecordingRenderer::BuildUnprojectMatrix(Zandrel::Matrix4& out,
                                                          const Zandrel::Matrix4& projection,
                                                          const Zandrel::Matrix4& view) {
    // Display pixels to clip space, then back through projection and view.
    Zandrel::Matrix4 toClip;
    // Pixel x from 0 to width maps to -1..1, and pixel y from 0 to height maps to 1..-1 because
    // screen y grows downward. For a 640 wide display, x = 320 gives 320 * 2 / 640 - 1 = 0.
    toClip.m[0][0] = 2.0f / float(width_);
    toClip.m[1][1] = -2.0f / float(height_);
    toClip.m[3][0] = -1.0f;
    toClip.m[3][1] = 1.0f;
    // The translation sits in row 3, so points are row vectors. A pixel goes through toClip first
    // and then through the inverse of view times projection.
    out = toClip * Zandrel::Inverse(view * projection);
    return out;
}

Zandrel::Vector3 RecordingRenderer::TransformPoint(Zandrel::Vector3 point,
                                                   const Zandrel::Matrix4& matrix) {
    return Zandrel::TransformCoord(point, matrix);
}

} // namespace Testkit
