#pragma once

// A texture of the SDL renderer. Whatever pixel format the caller asks for,
// the pixels are kept as 32-bit ARGB; Format() reports the caller's code,
// and a format without alpha is filled opaque.
//
// A texture may wait for its pixels: made with a source file and no SDL
// texture, it knows its size (from the file's header) but holds no memory
// until the renderer decodes the file at its first drawing (Adopt). Until
// then Format() is 32-bit ARGB; after, the decoded picture's.
//
// Pixels decoded from the file and unchanged since can be given back
// (Evict): the texture waits for its file again, keeping its size and
// format. SDL's software renderer draws most sections from copies at their
// drawn size, and so needs a sheet's own pixels only to make new copies.

#include "plugins/RenderTypes.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace SdlRender {

class PixelRuns;

class SdlTexture : public Zandrel::XTexture {
public:
    // Takes ownership of the SDL texture.
    SdlTexture(SDL_Texture* texture, int width, int height, int format);
    // A texture whose pixels are decoded from the file when first drawn.
    SdlTexture(std::string source, int width, int height);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int Format() const override { return format_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    // Null while the pixels wait for decoding, or when that failed.
    SDL_Texture* Handle() const { return texture_; }
    // The file still to be decoded, empty when there is none.
    const std::string& Source() const { return source_; }
    // The pixels' own texture, taking ownership, in the decoded format; the
    // source is done with (also when decoding failed: adopt null).
    void Adopt(SDL_Texture* texture, int format);
    // Whether the pixels are held and are the file's, unchanged.
    bool Evictable() const { return texture_ != nullptr && !file_.empty(); }
    // Frees the pixels of an Evictable texture; it waits for its file again.
    void Evict();
    // Whether the pixels were held once and given back by Evict.
    bool Evicted() const { return texture_ == nullptr && !source_.empty() && evictions_ > 0; }
    // How often Evict gave them back.
    int Evictions() const { return evictions_; }
    // The pixels are the program's from now on (it filled the texture).
    void KeepPixels() { file_.clear(); }

    // What the renderer weighs before evicting: the last scene that needed
    // the pixels themselves (0: none yet), and whether any drawing used
    // them directly, not through a copy (such a texture keeps them).
    long long LastNeeded() const { return lastNeeded_; }
    void NoteNeeded(long long scene) { lastNeeded_ = scene; }
    bool DrawnDirectly() const { return drawnDirectly_; }
    void NoteDrawnDirectly() { drawnDirectly_ = true; }
    bool HasAlpha() const { return hasAlpha_; }
    // Whether every texel is opaque (set by whoever fills it): blending it
    // at full alpha is a plain copy, which SDL's software renderer does
    // several times faster.
    bool Opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }

    // The texels as runs, for drawing them straight into the frame (set on
    // translucent copies for SDL's software renderer); null otherwise. New
    // pixels (Adopt) drop them.
    const PixelRuns* Runs() const { return runs_.get(); }
    void SetRuns(std::unique_ptr<PixelRuns> runs);

    // Sets the filter only when it changes. The caller flushes SDL's queued
    // drawing first, because some SDL back ends apply it at once.
    bool NeedsScaleMode(SDL_ScaleMode mode) const { return scaleMode_ != mode; }
    void SetScaleMode(SDL_ScaleMode mode);

private:
    SDL_Texture* texture_;
    std::string source_;
    // The file the pixels were decoded from while they are unchanged.
    std::string file_;
    int evictions_ = 0;
    long long lastNeeded_ = 0;
    bool drawnDirectly_ = false;
    std::unique_ptr<PixelRuns> runs_;
    int width_;
    int height_;
    int format_;
    bool hasAlpha_;
    bool opaque_ = false;
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
};

} // namespace SdlRender
