/*
 * Gathers quads and fans into one vertex and index buffer per BatchKey, cutting axis-aligned ones
 * to clip_ first, and on each key change hands the run either to Draw or, while recording, to
 * scene_. Draw walks a run six indices at a time, sending quads it can fill or copy straight into
 * the direct surface, and everything between them to SDL_RenderGeometry, so drawing order is kept.
 * Recording rebases each run's vertices, indices and noted shapes onto scene_'s buffers.
 * EndRecording moves scene_ to last_, and Replay draws scene_ run by run under each run's clip.
 */
#include "sdl/renderer/QuadBatch.h"

#include "platform/DebugOutput.h"
#include "sdl/renderer/Rectangles.h"
#include "sdl/renderer/SdlTexture.h"

#include <algorithm>

namespace SdlRender {

// Pending quads are dropped, not drawn, and both recordings forgotten. The direct surface is
// cleared as well, so it must be set again after every renderer change.
void QuadBatch::SetRenderer(SDL_Renderer* renderer) {
    Discard();
    StopRecording();
    renderer_ = renderer;
    direct_ = nullptr;
}

namespace {

// Colour bytes are rounded to nearest by adding 0.5 before truncating: 0 to 255 at t = 0.5 gives
// 127.5 + 0.5, which is 128.
SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    auto lerp8 = [t](Uint8 x, Uint8 y) {
        return Uint8(float(x) + (float(y) - float(x)) * t + 0.5f);
    };
    return {{lerp(a.position.x, b.position.x), lerp(a.position.y, b.position.y)},
            {lerp8(a.color.r, b.color.r), lerp8(a.color.g, b.color.g), lerp8(a.color.b, b.color.b),
             lerp8(a.color.a, b.color.a)},
            {lerp(a.tex_coord.x, b.tex_coord.x), lerp(a.tex_coord.y, b.tex_coord.y)}};
}

} // namespace

// Corners may be rewritten in place; false only when the clip is empty or the quad lies wholly
// outside it.
bool QuadBatch::Clip(const BatchKey& key, SDL_Vertex c[4]) const {
    if (clip_.w <= 0 || clip_.h <= 0) {
        return false; // SDL would take an empty clip for no clip at all
    }
    const float x0 = c[0].position.x, y0 = c[0].position.y;
    const float x1 = c[2].position.x, y1 = c[2].position.y;
    // Aligned means c[1] is (x1, y0) and c[3] is (x0, y1), the layout AddQuad documents; anything
    // else is left whole for SDL's own clip.
    const bool aligned = c[1].position.x == x1 && c[1].position.y == y0 && c[3].position.x == x0 &&
                         c[3].position.y == y1;
    if (!aligned || x1 <= x0 || y1 <= y0) {
        return true; // turned, mirrored or empty: SDL clips
    }
    const float left = std::max(x0, float(clip_.x));
    const float top = std::max(y0, float(clip_.y));
    const float right = std::min(x1, float(clip_.x + clip_.w));
    const float bottom = std::min(y1, float(clip_.y + clip_.h));
    if (right <= left || bottom <= top) {
        return false;
    }
    // Untouched by the clip: the corners stay as given, free of interpolation noise.
    if (left == x0 && top == y0 && right == x1 && bottom == y1) {
        return true;
    }
    // Bilinear over the rectangle: exact for texture coordinates, which are
    // affine in the position for every section turn.
    auto at = [&](float x, float y) {
        float s = (x - x0) / (x1 - x0);
        float t = (y - y0) / (y1 - y0);
        // For x0 = 0, x1 = 100 and a clip from x = 20, s is 0.2, so the new left edge takes a
        // fifth of the way along each edge's texture coordinates and colours.
        SDL_Vertex v = Mix(Mix(c[0], c[1], s), Mix(c[3], c[2], s), t);
        v.position = {x, y};
        return v;
    };
    SDL_Vertex cut[4] = {at(left, top), at(right, top), at(right, bottom), at(left, bottom)};
    // A solid texture is one colour stretched whole, so after a cut it still spans the whole
    // texture rather than a fraction of its one texel.
    if (key.solid) {
        cut[0].tex_coord = {0, 0};
        cut[1].tex_coord = {1, 0};
        cut[2].tex_coord = {1, 1};
        cut[3].tex_coord = {0, 1};
    }
    std::copy(cut, cut + 4, c);
    return true;
}

// Flushing on a changed key keeps each run to one key and the runs in drawing order. key_ is also
// set when the batch is empty.
void QuadBatch::Append(const BatchKey& key) {
    if (!Empty() && !(key == key_)) {
        Flush();
    }
    key_ = key;
}

void QuadBatch::AddQuad(const BatchKey& key, const SDL_Vertex corners[4]) {
    SDL_Vertex c[4] = {corners[0], corners[1], corners[2], corners[3]};
    if (!Clip(key, c)) {
        return;
    }
    // Appending only after Clip succeeds means a quad cut away entirely never forces a flush.
    Append(key);
    int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), c, c + 4);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        indices_.push_back(base + i);
    }
    NoteShape(key, 4, 6);
}

void QuadBatch::AddFan(const BatchKey& key, const SDL_Vertex corners[4]) {
    SDL_Vertex c[4] = {corners[0], corners[1], corners[2], corners[3]};
    if (!Clip(key, c)) {
        return;
    }
    Append(key);
    SDL_Vertex centre = c[0];
    centre.position = {0, 0};
    centre.tex_coord = {0, 0};
    int r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        centre.position.x += c[i].position.x / 4;
        centre.position.y += c[i].position.y / 4;
        centre.tex_coord.x += c[i].tex_coord.x / 4;
        centre.tex_coord.y += c[i].tex_coord.y / 4;
        r += c[i].color.r;
        g += c[i].color.g;
        b += c[i].color.b;
        a += c[i].color.a;
    }
    // Integer averages round down: alphas 255, 255, 0, 0 give 510 / 4 = 127.
    centre.color = {Uint8(r / 4), Uint8(g / 4), Uint8(b / 4), Uint8(a / 4)};
    int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), c, c + 4);
    vertices_.push_back(centre);
    // Triangles (i, i + 1, centre): 5 vertices and 12 indices per fan.
    for (int i = 0; i < 4; ++i) {
        indices_.push_back(base + i);
        indices_.push_back(base + (i + 1) % 4);
        indices_.push_back(base + 4);
    }
    NoteShape(key, 5, 12);
}

// Direct drawing is tried only for solid runs with fills on, textures holding PixelRuns while a
// direct surface is set, or opaque streaming textures that lock. Any other run goes out whole as
// geometry.
void QuadBatch::Draw(const BatchKey& key, const SDL_Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount) {
    const bool fills = fills_ && key.solid;
    const PixelRuns* runs =
        direct_ != nullptr && key.texture != nullptr ? key.texture->Runs() : nullptr;
    const void* texels = nullptr;
    int texelPitch = 0;
    const bool copies = !fills && runs == nullptr && LockOpaque(key, texels, texelPitch);
    if (!fills && runs == nullptr && !copies) {
        DrawGeometry(key, vertices, vertexCount, indices, indexCount);
        return;
    }
    // Quads that can be filled or blitted straight into the surface are;
    // the others go out as geometry, in their place in the drawing order.
    // Solid runs and runs of copies hold quads only (six indices each).
    // Whether the surface can be drawn into, and SDL's clip, hold for the
    // whole call; SDL draws what it holds queued before the first quad
    // drawn directly, and again after geometry handed to it in between.
    enum class Direct { Unknown, Yes, No } direct = Direct::Unknown;
    SDL_Rect directClip{0, 0, 0, 0};
    bool queued = true;
    const auto directArea = [&](const SDL_Rect& rect, SDL_Rect& area) {
        if (direct == Direct::Unknown) {
            direct = DirectClip(directClip) ? Direct::Yes : Direct::No;
        }
        if (direct == Direct::No) {
            return false;
        }
        area = Intersection(rect, directClip);
        if (queued) {
            SDL_RenderFlush(renderer_);
            queued = false;
        }
        return true;
    };
    const auto geometry = [&](const int* first, int count) {
        DrawGeometry(key, vertices, vertexCount, first, count);
        queued = true;
    };
    int pending = 0;
    // The walk stops at the first group not laid out as AddQuad writes it (a fan's i, i + 1,
    // centre never matches), and the rest is handed to SDL as geometry after the loop.
    for (int i = 0; i + 6 <= indexCount; i += 6) {
        const int base = indices[i];
        const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        if (base < 0 || base + 4 > vertexCount || !std::equal(quad, quad + 6, indices + i)) {
            break;
        }
        SDL_Rect rect;
        SDL_Point origin;
        const bool fill = fills && Fillable(key, vertices + base, rect);
        const bool blit = !fills && Blittable(key, vertices + base, rect, origin);
        if (!fill && !blit) {
            continue;
        }
        // Geometry queued between the last direct quad and this one goes first, so this quad lands
        // over it.
        if (pending < i) {
            geometry(indices + pending, i - pending);
        }
        pending = i + 6;
        SDL_Rect area;
        if (blit) {
            if (directArea(rect, area)) {
                if (runs != nullptr) {
                    BlitDirectly(*runs, area, origin);
                } else {
                    CopyDirectly(texels, texelPitch, area, origin);
                }
            } else {
                // Without a usable surface the quad still goes out, as geometry, in its place.
                geometry(indices + i, 6);
            }
            continue;
        }
        const SDL_Color c = vertices[base].color;
        if (key.blend == SDL_BLENDMODE_BLEND && c.a != 255 && directArea(rect, area)) {
            BlendDirectly(area, c);
            continue;
        }
        // Reached for blended fills at full alpha as well: they come out the same as a copy.
        if ((key.blend == SDL_BLENDMODE_NONE || c.a == 255) && directArea(rect, area)) {
            FillDirectly(area, c);
            continue;
        }
        // Without the surface, SDL fills the rectangle itself, and queued makes the next direct
        // quad flush SDL first.
        SDL_SetRenderDrawBlendMode(renderer_, key.blend);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (SDL_RenderFillRect(renderer_, &rect) != 0) {
            NRV::DebugPrint("SdlRenderer::Flush %s", SDL_GetError());
        }
        queued = true;
    }
    if (pending < indexCount) {
        geometry(indices + pending, indexCount - pending);
    }
    // The locked texels are read by every CopyDirectly above, so unlocking waits until the whole
    // run is drawn.
    if (copies) {
        UnlockOpaque(key);
    }
}

void QuadBatch::DrawGeometry(const BatchKey& key, const SDL_Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    SDL_Texture* texture = nullptr;
    if (key.texture != nullptr) {
        if (key.texture->NeedsScaleMode(key.filter)) {
            // Some back ends apply the filter at once, not in order with
            // the drawing SDL still holds.
            SDL_RenderFlush(renderer_);
            key.texture->SetScaleMode(key.filter);
        }
        texture = key.texture->Handle();
        SDL_BlendMode blend = key.blend;
        // At full vertex alpha, blending an opaque texture gives the same pixels as a copy.
        if (blend == SDL_BLENDMODE_BLEND && key.texture->Opaque() &&
            std::all_of(vertices, vertices + vertexCount,
                        [](const SDL_Vertex& v) { return v.color.a == 255; })) {
            blend = SDL_BLENDMODE_NONE; // the same picture, copied
        }
        SDL_SetTextureBlendMode(texture, blend);
    }
    if (SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount) != 0) {
        NRV::DebugPrint("SdlRenderer::Flush %s", SDL_GetError());
    }
    // Counts calls made, failed ones included.
    ++flushes_;
}

void QuadBatch::Flush() {
    if (Empty()) {
        return;
    }
    // Offsets are taken before scene_'s buffers grow: with 40 vertices already recorded, a shape
    // at vertex 4 of this run becomes vertex 44, in run runs.size().
    if (recording_) {
        for (Shape shape : shapes_) {
            shape.run = int(scene_.runs.size());
            shape.firstVertex += int(scene_.vertices.size());
            shape.firstIndex += int(scene_.indices.size());
            scene_.shapes.push_back(shape);
        }
        scene_.runs.push_back({key_, clip_, int(scene_.vertices.size()), int(vertices_.size()),
                               int(scene_.indices.size()), int(indices_.size())});
        scene_.vertices.insert(scene_.vertices.end(), vertices_.begin(), vertices_.end());
        scene_.indices.insert(scene_.indices.end(), indices_.begin(), indices_.end());
    } else if (renderer_ != nullptr) {
        Draw(key_, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
    shapes_.clear();
}

void QuadBatch::BeginRecording() {
    // Flushing before clearing draws quads still pending from drawing at once; when already
    // recording they are recorded and then cleared with the rest.
    Flush();
    scene_.runs.clear();
    scene_.shapes.clear();
    scene_.vertices.clear();
    scene_.indices.clear();
    recording_ = true;
}

void QuadBatch::Replay() {
    if (renderer_ == nullptr) {
        return;
    }
    for (const Run& run : scene_.runs) {
        // Draw reads SDL's clip through DirectClip, so it must be set before each run.
        SDL_RenderSetClipRect(renderer_, &run.clip);
        Draw(run.key, scene_.vertices.data() + run.firstVertex, run.vertexCount,
             scene_.indices.data() + run.firstIndex, run.indexCount);
    }
}

// No Flush here: quads still pending stay collected and, with recording_ off, are drawn at the
// next Flush. Swapping hands last_'s buffers to scene_ for reuse once cleared.
void QuadBatch::EndRecording() {
    std::swap(scene_, last_);
    last_.valid = true;
    scene_.runs.clear();
    scene_.shapes.clear();
    scene_.vertices.clear();
    scene_.indices.clear();
    recording_ = false;
}

void QuadBatch::StopRecording() {
    recording_ = false;
    for (Scene* recording : {&scene_, &last_}) {
        recording->runs.clear();
        recording->shapes.clear();
        recording->vertices.clear();
        recording->indices.clear();
        recording->valid = false;
    }
}

// Recordings, clip and key_ are left as they are.
void QuadBatch::Discard() {
    vertices_.clear();
    indices_.clear();
    shapes_.clear();
}

} // namespace SdlRender
