#pragma once

// A renderer that draws nothing and records every call with its arguments,
// so that display code (the level, the GUI, the shell's frame) can be checked
// exactly without a screen. Each call becomes one Call: its operation name,
// its numeric arguments in order, its text argument and the section or
// texture it used.

#include "plugins/XRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace Testkit {

// Created only by CreateTexture and owned by the renderer. It stores nothing besides its size and
// format.
class RecordedTexture : public Zandrel::XTexture {
public:
    RecordedTexture(int width, int height, int format)
        : width_(width), height_(height), format_(format) {}
    int Format() const override { return format_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

private:
    int width_;
    int height_;
    int format_;
};

// Glyphs are 8 pixels wide and 12 high, lines 14 apart, so text layout can
// be predicted in tests.
class RecordedFont : public Zandrel::XFont {
public:
    // Counts bytes, not characters, so a multibyte UTF-8 character is wider than 8 pixels. For
    // example, "abc" is 24 wide.
    int TextWidth(const std::string& text) const override { return 8 * int(text.size()); }
    int TextHeight() const override { return 12; }
    int LineHeight() const override { return 14; }
};

// The defaulted == compares every member, so two calls are equal only if name, numbers, text,
// texture address and matrix all match.
struct Call {
    std::string Name;
    std::vector<double> Numbers;
    std::string Text;
    // Compared by address only; it may point at a texture already released.
    const Zandrel::XTexture* Texture = nullptr;
    // Filled only for SetTransform. Every other call keeps a default-constructed matrix.
    Zandrel::Matrix4 Matrix;

    bool operator==(const Call&) const = default;
};

class RecordingRenderer : public Zandrel::XRenderer {
public:
    // Width and Height report these values until Initialize replaces them.
    RecordingRenderer(int width = 640, int height = 480);

    // The reference is tied to calls_, so later recordings or ClearCalls change what it shows.
    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The calls of one operation, in order.
    std::vector<Call> CallsNamed(const std::string& name) const;

    // What BeginScene answers (true by default).
    bool beginSceneResult = true;
    // Display modes GetDisplayModes reports.
    std::vector<Zandrel::tDisplayMode> displayModes;

    void ReleaseTexture(Zandrel::XTexture* texture) override;
    bool Initialize(int width, int height, int bits, Platform::WindowHandle window, bool fullscreen,
                    NRV::IEnvironment* registry) override;
    void Release() override;
    void PrepareShutdown() override;
    void WindowResized() override;
    void SetTransform(int kind, const Zandrel::Matrix4& matrix) override;
    bool BeginScene() override;
    void EndScene() override;
    void Present(const Zandrel::tRect* source, const Zandrel::tRect* target) override;
    bool ToggleFullscreen() override;
    void SetDisplayMode(int width, int height, int format, int flags) override;
    bool IsFullscreen() const override { return fullscreen_; }
    void SetState(int state, std::uint32_t value) override;
    void SetViewport(const Zandrel::tViewport& viewport) override;
    Zandrel::tViewport GetViewport() const override { return viewport_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    Zandrel::XTexture* CreateTexture(int width, int height, int format) override;
    void SetTexture(int stage, Zandrel::XTexture* texture) override;
    bool FillTexture(Zandrel::XTexture* texture, const NRV::Graphic::ImageData& image) override;
    void SetLight(const Zandrel::tLight& light) override;
    Zandrel::XFont* CreateDefaultFont() override;
    void DrawTextScaled(Zandrel::XFont* font, float x, float y, const std::string& text,
                        float scaleX, float scaleY, std::uint32_t colour, float z) override;
    void DrawText(Zandrel::XFont* font, float x, float y, const std::string& text,
                  std::uint32_t colour, float z) override;
    void DrawFrame(Zandrel::Vector3 position, Zandrel::Vector3 size, std::uint32_t colour) override;
    void DrawRect(Zandrel::Vector3 position, Zandrel::Vector3 size, std::uint32_t colour) override;
    void DrawBox(float x, float y, float w, float h, std::uint32_t topLeft, std::uint32_t topRight,
                 std::uint32_t bottomLeft, std::uint32_t bottomRight, float z) override;
    void DrawQuad(Zandrel::Vector3 topLeft, Zandrel::Vector3 topRight, Zandrel::Vector3 bottomLeft,
                  Zandrel::Vector3 bottomRight, const Zandrel::tImageSection& section,
                  std::uint32_t colour) override;
    void DrawSection(float x, float y, const Zandrel::tImageSection& section, std::uint32_t colour,
                     float w, float h, float z) override;
    void SetBlendMode(int mode) override;
    bool SaveScreenshot(const std::string& fileName) override;
    int DisplayModeCount() override { return int(displayModes.size()); }
    // bytes is the size of the buffer at modes in bytes, not a count of entries.
    int GetDisplayModes(Zandrel::tDisplayMode* modes, int bytes) override;
    Zandrel::Matrix4& BuildUnprojectMatrix(Zandrel::Matrix4& out,
                                           const Zandrel::Matrix4& projection,
                                           const Zandrel::Matrix4& view) override;
    Zandrel::Vector3 TransformPoint(Zandrel::Vector3 point,
                                    const Zandrel::Matrix4& matrix) override;

private:
    void Record(std::string name, std::vector<double> numbers, std::string text = {},
                const Zandrel::XTexture* texture = nullptr);

    std::vector<Call> calls_;
    // unique_ptr keeps each texture's address stable while the vector grows.
    std::vector<std::unique_ptr<RecordedTexture>> textures_;
    RecordedFont font_;
    Zandrel::tViewport viewport_;
    // Also used by BuildUnprojectMatrix as the display's pixel size.
    int width_;
    int height_;
    bool fullscreen_ = false;
};

} // namespace Testkit
