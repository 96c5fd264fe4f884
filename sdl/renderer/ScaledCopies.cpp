/*
 * Builds and keeps scaled, tinted copies of texture sections. Get checks the request, then asks
 * Find, which looks in a small array of recent hits before the map. If the copy is new and fits
 * the pixel budget, Make draws it with SDL into a render-target texture, reads it back to tell
 * whether it is opaque, puts the renderer and the source texture back as they were, and may attach
 * pixel runs or an opaque-format texture. The recent slots hold raw pointers into the map, so
 * every path that erases copies (Forget, Clear) also empties them.
 */
#include "sdl/renderer/ScaledCopies.h"

#include "Common/Grafik/PixelFormat.h"
#include "platform/DebugOutput.h"
#include "sdl/renderer/PixelRuns.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace SdlRender {

// Folds the source pointer and then each field in a fixed order into one value, so equal keys
// always hash alike, as the map needs. The colour goes in last as its packed word.
std::size_t ScaledCopies::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<const void*>()(key.source);
    for (long long part : {key.x, key.y, key.w, key.h, key.width, key.height}) {
        h = h * 1000003u ^ std::size_t(part);
    }
    return h * 1000003u ^ key.rgba;
}

ScaledCopies::Key ScaledCopies::KeyOf(const SdlTexture& source, const SDL_Rect& section, int width,
                                      int height, SDL_Color colour) {
    // Red is the highest byte and alpha the lowest, so colours that differ in any channel give
    // different keys.
    const std::uint32_t rgba = std::uint32_t(colour.r) << 24 | std::uint32_t(colour.g) << 16 |
                               std::uint32_t(colour.b) << 8 | colour.a;
    return {&source, section.x, section.y, section.w, section.h, width, height, rgba};
}

SdlTexture* ScaledCopies::Find(const SdlTexture& source, const SDL_Rect& section, int width,
                               int height, SDL_Color colour) const {
    const Key key = KeyOf(source, section, width, height, colour);
    const std::size_t hash = KeyHash()(key);
    // The slot is the hash modulo RECENT (256). Keys that share a slot replace each other, so the
    // whole stored key is compared, not just the slot. `recent_` is mutable, so this const lookup
    // may refill it.
    Recent& recent = recent_[hash % RECENT];
    if (recent.copy != nullptr && recent.key == key) {
        return recent.copy;
    }
    const auto found = copies_.find(key);
    if (found == copies_.end()) {
        return nullptr;
    }
    // Caches the map's own pointer. The unique_ptr in the map owns the copy, so the pointer stays
    // the same when the map rehashes.
    recent = {key, found->second.get()};
    return recent.copy;
}

void ScaledCopies::ForgetRecent() {
    // Needed whenever map entries go, because the slots would otherwise point at destroyed copies.
    recent_.fill(Recent{});
}

SdlTexture* ScaledCopies::Get(SDL_Renderer* renderer, SdlTexture& source, const SDL_Rect& section,
                              int width, int height, SDL_Color colour) {
    // The section must lie wholly inside the source. For example, x 60 with w 8 in a 64-texel-wide
    // texture is refused, since 68 > 64.
    if (renderer == nullptr || source.Handle() == nullptr || width <= 0 || height <= 0 ||
        width > MAX_SIDE || height > MAX_SIDE || section.w <= 0 || section.h <= 0 ||
        section.x < 0 || section.y < 0 || section.x + section.w > source.Width() ||
        section.y + section.h > source.Height()) {
        return nullptr;
    }
    if (SdlTexture* found = Find(source, section, width, height, colour)) {
        return found;
    }
    const Key key = KeyOf(source, section, width, height, colour);
    const long long size = (long long)width * height;
    // Once `full_` is set, every new copy is refused, even one that would still fit, until Forget
    // or Clear. Copies that already exist are still returned by Find above. The default budget of
    // 1 << 20 pixels holds sixteen 256x256 copies.
    if (full_ || pixels_ + size > budget_) {
        full_ = true;
        return nullptr;
    }
    std::unique_ptr<SdlTexture> copy = Make(renderer, source, section, width, height, colour);
    if (copy == nullptr) {
        return nullptr;
    }
    // Counted only after Make succeeds, so a failed copy costs no budget.
    pixels_ += size;
    return copies_.emplace(key, std::move(copy)).first->second.get();
}

std::unique_ptr<SdlTexture> ScaledCopies::Make(SDL_Renderer* renderer, SdlTexture& source,
                                               const SDL_Rect& section, int width, int height,
                                               SDL_Color colour) const {
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    if (target == nullptr) {
        NRV::DebugPrint("ScaledCopies::Get %s", SDL_GetError());
        return nullptr;
    }
    auto copy = std::make_unique<SdlTexture>(target, width, height, NRV::Graphic::IDF_A8R8G8B8);
    SDL_Texture* from = source.Handle();
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    // The source's blend mode and colour and alpha modulation are saved here and restored once the
    // copy is drawn.
    SDL_GetTextureBlendMode(from, &blend);
    SDL_GetTextureColorMod(from, &r, &g, &b);
    SDL_GetTextureAlphaMod(from, &a);
    // Nearest texels whatever filter the source was last drawn with: only
    // nearest-filtered drawing comes here.
    const bool nearest = !source.NeedsScaleMode(SDL_ScaleModeNearest);
    // Only when the source's scale mode is not already nearest is it switched for the copy;
    // afterwards it is set to linear.
    if (!nearest) {
        SDL_SetTextureScaleMode(from, SDL_ScaleModeNearest);
    }
    // With no blending, the copy's texels become the source's texels modulated by the colour. The
    // colour's alpha goes into the copy's alpha, not into a mix with the new texture's contents.
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(from, colour.a);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_Rect clip{0, 0, 0, 0};
    // The clip flag is kept apart from the rectangle, so that a disabled clip is restored as
    // disabled and not as an empty rectangle.
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer, &clip);
    const SDL_Rect to{0, 0, width, height};
    // The && chain stops at the first failing SDL call. The clip is removed so the whole copy is
    // drawn.
    const bool made = SDL_SetRenderTarget(renderer, target) == 0 &&
                      SDL_RenderSetClipRect(renderer, nullptr) == 0 &&
                      SDL_RenderCopy(renderer, from, &section, &to) == 0;
    // A copy without translucent texels (a stone cut from a sheet of
    // shapes) is drawn as a plain copy of lines.
    bool opaque = false;
    std::vector<Uint32> pixels;
    // A colour alpha below 255 already makes every texel translucent. In that case nothing is read
    // back and `pixels` stays empty.
    if (made && colour.a == 255) {
        pixels.resize(std::size_t(width) * std::size_t(height));
        // Reads from the copy, which is still the render target at this point. The copy counts as
        // opaque only if every texel's alpha byte is 0xFF.
        opaque = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                      width * 4) == 0 &&
                 std::all_of(pixels.begin(), pixels.end(),
                             [](Uint32 argb) { return (argb >> 24) == 0xFF; });
    }
    if (!made) {
        NRV::DebugPrint("ScaledCopies::Get %s", SDL_GetError());
    }
    // Runs whether or not the copy was made, so a failure leaves the renderer and the source as
    // they were.
    SDL_SetRenderTarget(renderer, previous);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(from, blend);
    SDL_SetTextureColorMod(from, r, g, b);
    SDL_SetTextureAlphaMod(from, a);
    if (!nearest) {
        SDL_SetTextureScaleMode(from, SDL_ScaleModeLinear);
    }
    if (!made) {
        return nullptr;
    }
    // Only reached when pixels were read (colour alpha 255) but some texel was translucent. Runs
    // that turn out empty are not attached.
    if (!opaque && !pixels.empty()) {
        // Drawn unscaled into the window's surface by runs, where that is
        // the frame.
        auto runs = std::make_unique<PixelRuns>(pixels.data(), width, height, width * 4);
        if (!runs->Empty()) {
            copy->SetRuns(std::move(runs));
        }
    }
    // The streaming texture is filled from the ARGB pixels read back, with the same 4-byte pitch,
    // because the opaque format is 32-bit in the same order. If creating or updating it fails, the
    // copy keeps its ARGB target.
    if (opaque && opaqueFormat_ != SDL_PIXELFORMAT_ARGB8888) {
        // In the frame's format, where drawing it copies lines unconverted;
        // streaming, so that the renderer may read the lines to copy them.
        SDL_Texture* plain =
            SDL_CreateTexture(renderer, opaqueFormat_, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (plain != nullptr && SDL_UpdateTexture(plain, nullptr, pixels.data(), width * 4) == 0) {
            copy->Adopt(plain, NRV::Graphic::IDF_X8R8G8B8);
        } else if (plain != nullptr) {
            SDL_DestroyTexture(plain);
        }
    }
    copy->SetOpaque(opaque);
    return copy;
}

// Subtracts each dropped copy's pixels from the count. It then empties the recent slots and clears
// `full_`, so new copies are allowed again.
void ScaledCopies::Forget(const SdlTexture* source) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->first.source == source) {
            pixels_ -= (long long)it->first.width * it->first.height;
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    ForgetRecent();
    full_ = false;
}

// Drops every copy and resets the count and the full flag. The recent slots are emptied too, since
// they point into the cleared map.
void ScaledCopies::Clear() {
    copies_.clear();
    ForgetRecent();
    pixels_ = 0;
    full_ = false;
}

} // namespace SdlRender
