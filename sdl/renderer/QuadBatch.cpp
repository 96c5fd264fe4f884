#include "sdl/renderer/QuadBatch.h"

#include "platform/DebugOutput.h"
#include "sdl/renderer/AreaSet.h"
#include "sdl/renderer/SdlTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace SdlRender {

void QuadBatch::SetRenderer(SDL_Renderer* renderer) {
    Discard();
    StopRecording();
    renderer_ = renderer;
    direct_ = nullptr;
}

namespace {

bool IsEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// Plain arithmetic rather than SDL_IntersectRect: this runs for every
// shape of every scene, and SDL's takes a call through its jump table.
// Empty when they do not meet (an empty rectangle meets nothing).
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    if (IsEmpty(a) || IsEmpty(b)) {
        return SDL_Rect{0, 0, 0, 0};
    }
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return right > left && bottom > top ? SDL_Rect{left, top, right - left, bottom - top}
                                        : SDL_Rect{0, 0, 0, 0};
}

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

bool QuadBatch::Clip(const BatchKey& key, SDL_Vertex c[4]) const {
    if (clip_.w <= 0 || clip_.h <= 0) {
        return false; // SDL would take an empty clip for no clip at all
    }
    const float x0 = c[0].position.x, y0 = c[0].position.y;
    const float x1 = c[2].position.x, y1 = c[2].position.y;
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
    if (left == x0 && top == y0 && right == x1 && bottom == y1) {
        return true;
    }
    // Bilinear over the rectangle: exact for texture coordinates, which are
    // affine in the position for every section turn.
    auto at = [&](float x, float y) {
        float s = (x - x0) / (x1 - x0);
        float t = (y - y0) / (y1 - y0);
        SDL_Vertex v = Mix(Mix(c[0], c[1], s), Mix(c[3], c[2], s), t);
        v.position = {x, y};
        return v;
    };
    SDL_Vertex cut[4] = {at(left, top), at(right, top), at(right, bottom), at(left, bottom)};
    if (key.solid) {
        cut[0].tex_coord = {0, 0};
        cut[1].tex_coord = {1, 0};
        cut[2].tex_coord = {1, 1};
        cut[3].tex_coord = {0, 1};
    }
    std::copy(cut, cut + 4, c);
    return true;
}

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
    centre.color = {Uint8(r / 4), Uint8(g / 4), Uint8(b / 4), Uint8(a / 4)};
    int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), c, c + 4);
    vertices_.push_back(centre);
    for (int i = 0; i < 4; ++i) {
        indices_.push_back(base + i);
        indices_.push_back(base + (i + 1) % 4);
        indices_.push_back(base + 4);
    }
    NoteShape(key, 5, 12);
}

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
                geometry(indices + i, 6);
            }
            continue;
        }
        const SDL_Color c = vertices[base].color;
        if (key.blend == SDL_BLENDMODE_BLEND && c.a != 255 && directArea(rect, area)) {
            BlendDirectly(area, c);
            continue;
        }
        if ((key.blend == SDL_BLENDMODE_NONE || c.a == 255) && directArea(rect, area)) {
            FillDirectly(area, c);
            continue;
        }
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
    ++flushes_;
}

void QuadBatch::Flush() {
    if (Empty()) {
        return;
    }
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
        SDL_RenderSetClipRect(renderer_, &run.clip);
        Draw(run.key, scene_.vertices.data() + run.firstVertex, run.vertexCount,
             scene_.indices.data() + run.firstIndex, run.indexCount);
    }
}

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

void QuadBatch::Discard() {
    vertices_.clear();
    indices_.clear();
    shapes_.clear();
}

namespace {

bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

// Within a thousandth of a whole number (below 2^24).
bool NearWhole(float value) {
    return std::fabs(value) < float(1 << 24) &&
           Near(value, float(int(value + (value < 0 ? -0.5f : 0.5f))));
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

} // namespace

void QuadBatch::NoteShape(const BatchKey& key, int vertexCount, int indexCount) {
    if (!recording_) {
        return;
    }
    const SDL_Vertex* v = vertices_.data() + vertices_.size() - std::size_t(vertexCount);
    float left = v[0].position.x, right = left, top = v[0].position.y, bottom = top;
    for (int i = 1; i < vertexCount; ++i) {
        left = std::min(left, v[i].position.x);
        right = std::max(right, v[i].position.x);
        top = std::min(top, v[i].position.y);
        bottom = std::max(bottom, v[i].position.y);
    }
    // A pixel of margin: SDL may round an edge either way. (Whole numbers
    // by conversion, not by calls into libm: this runs for every quad.)
    const auto down = [](float value) {
        const int whole = int(value);
        return float(whole) > value ? whole - 1 : whole;
    };
    const auto up = [](float value) {
        const int whole = int(value);
        return float(whole) < value ? whole + 1 : whole;
    };
    const int x0 = down(std::max(left, -1e6f)) - 1;
    const int y0 = down(std::max(top, -1e6f)) - 1;
    const int x1 = up(std::min(right, 1e6f)) + 1;
    const int y1 = up(std::min(bottom, 1e6f)) + 1;
    Shape shape{};
    shape.firstVertex = int(vertices_.size()) - vertexCount;
    shape.vertexCount = vertexCount;
    shape.firstIndex = int(indices_.size()) - indexCount;
    shape.indexCount = indexCount;
    shape.bounds = Intersection({x0, y0, x1 - x0, y1 - y0}, clip_);
    // A hash over everything SameShape compares, 64 bits at a time, so
    // that most comparisons of two shapes are one of two numbers. Each step
    // is a bijection of the running value, so shapes that differ in one
    // word never collide; the high bits are folded down once at the end.
    // The indices are not hashed: AddQuad and AddFan, the only shapes, each
    // number their corners one way, so the counts stand for them.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    const auto mix = [&hash](std::uint64_t word) { hash = (hash ^ word) * 0xFF51AFD7ED558CCDull; };
    const auto pair = [](std::int32_t low, std::int32_t high) {
        return std::uint64_t(std::uint32_t(low)) | std::uint64_t(std::uint32_t(high)) << 32;
    };
    mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(key.texture)));
    mix(std::uint64_t(key.blend) << 8 | std::uint64_t(key.filter) << 1 | (key.solid ? 1 : 0));
    mix(pair(vertexCount, indexCount));
    mix(pair(clip_.x, clip_.y));
    mix(pair(clip_.w, clip_.h));
    static_assert(sizeof(SDL_Vertex) % 4 == 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(v);
    const std::size_t size = std::size_t(vertexCount) * sizeof(SDL_Vertex);
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        mix(word);
    }
    if (at < size) {
        std::uint32_t word;
        std::memcpy(&word, bytes + at, 4);
        mix(word);
    }
    hash ^= hash >> 29;
    shape.hash = hash;
    SDL_Rect fill;
    if (vertexCount == 4 && Fillable(key, v, fill)) {
        shape.cuttable = true;
        shapes_.push_back(shape);
        return;
    }
    SDL_Rect rect;
    bool cuttable = vertexCount == 4 && !key.solid && key.texture != nullptr &&
                    WholeRectangle(v, rect) && OneColour(v);
    if (cuttable) {
        const float w = float(key.texture->Width());
        const float h = float(key.texture->Height());
        cuttable = v[1].tex_coord.y == v[0].tex_coord.y && v[2].tex_coord.x == v[1].tex_coord.x &&
                   v[2].tex_coord.y == v[3].tex_coord.y && v[3].tex_coord.x == v[0].tex_coord.x &&
                   Near((v[1].tex_coord.x - v[0].tex_coord.x) * w, float(rect.w)) &&
                   Near((v[3].tex_coord.y - v[0].tex_coord.y) * h, float(rect.h)) &&
                   NearWhole(v[0].tex_coord.x * w) && NearWhole(v[0].tex_coord.y * h);
    }
    shape.cuttable = cuttable;
    shapes_.push_back(shape);
}

bool QuadBatch::SameShape(const Scene& a, const Shape& x, const Scene& b, const Shape& y) const {
    const Run& ra = a.runs[std::size_t(x.run)];
    const Run& rb = b.runs[std::size_t(y.run)];
    if (!(ra.key == rb.key) || ra.clip.x != rb.clip.x || ra.clip.y != rb.clip.y ||
        ra.clip.w != rb.clip.w || ra.clip.h != rb.clip.h || x.vertexCount != y.vertexCount ||
        x.indexCount != y.indexCount ||
        std::memcmp(&a.vertices[std::size_t(x.firstVertex)],
                    &b.vertices[std::size_t(y.firstVertex)],
                    std::size_t(x.vertexCount) * sizeof(SDL_Vertex)) != 0) {
        return false;
    }
    // Indices count from the run's first vertex; compared from the shape's.
    const int baseA = x.firstVertex - ra.firstVertex;
    const int baseB = y.firstVertex - rb.firstVertex;
    for (int i = 0; i < x.indexCount; ++i) {
        if (a.indices[std::size_t(x.firstIndex + i)] - baseA !=
            b.indices[std::size_t(y.firstIndex + i)] - baseB) {
            return false;
        }
    }
    return true;
}

QuadBatch::Change QuadBatch::ChangedArea(SDL_Rect frame, SDL_Rect& area) const {
    AreaSet areas;
    const Change change = ChangedAreas(frame, areas);
    area = areas.Bounds();
    return change;
}

QuadBatch::Change QuadBatch::ChangedAreas(SDL_Rect frame, AreaSet& areas) const {
    areas.Clear();
    if (!last_.valid) {
        return Change::Everything;
    }
    const std::vector<Shape>& now = scene_.shapes;
    const std::vector<Shape>& was = last_.shapes;
    const auto same = [&](std::size_t i, std::size_t j) {
        return now[i].hash == was[j].hash && SameShape(scene_, now[i], last_, was[j]);
    };
    // Shapes found in both recordings in the same order draw the same
    // pixels; the picture differs only where the others lie. After a
    // difference the next few shapes on either side are tried for the
    // point where both go on alike (a shape gone or added).
    // Once a lookahead has found no such point, the next ones look only
    // a shape or two ahead until both go on alike again: in a scene that
    // moves (the title's scrolling levels) nothing is found, and the long
    // search for each of its hundreds of shapes cost more than drawing.
    constexpr std::size_t LOOKAHEAD = 24;
    constexpr std::size_t LOOKAHEAD_AFTER_MISS = 2;
    std::size_t lookahead = LOOKAHEAD;
    // Most of the frame is as cheap drawn whole.
    const auto most = [&frame](long long pixels) {
        return pixels * 4 > std::int64_t{frame.w} * frame.h * 3;
    };
    bool differs = false;
    std::size_t i = 0, j = 0;
    while (i < now.size() || j < was.size()) {
        if (i < now.size() && j < was.size() && same(i, j)) {
            ++i;
            ++j;
            lookahead = LOOKAHEAD;
            continue;
        }
        differs = true;
        std::size_t added = 1, gone = 1;
        if (i == now.size()) {
            added = 0;
        } else if (j == was.size()) {
            gone = 0;
        } else {
            bool found = false;
            for (std::size_t d = 1; d <= lookahead && !found; ++d) {
                if (i + d < now.size() && same(i + d, j)) {
                    added = d;
                    gone = 0;
                    found = true;
                } else if (j + d < was.size() && same(i, j + d)) {
                    added = 0;
                    gone = d;
                    found = true;
                }
            }
            lookahead = found ? LOOKAHEAD : LOOKAHEAD_AFTER_MISS;
        }
        for (std::size_t k = 0; k < added; ++k) {
            areas.Add(now[i++].bounds);
        }
        for (std::size_t k = 0; k < gone; ++k) {
            areas.Add(was[j++].bounds);
        }
        // A scene that moves as a whole (scrolling) is told at once.
        if (most(areas.PixelsWithin(frame))) {
            areas.Clear();
            return Change::Everything;
        }
    }
    if (!differs) {
        return Change::None;
    }
    // Grow until no shape SDL cannot cut exactly is cut by the areas.
    for (bool grown = !areas.Empty(); grown;) {
        grown = false;
        for (const Shape& shape : now) {
            if (!shape.cuttable && areas.Cuts(shape.bounds)) {
                areas.Add(shape.bounds);
                grown = true;
            }
        }
        if (most(areas.Pixels())) {
            areas.Clear();
            return Change::Everything;
        }
    }
    areas.CutTo(frame);
    if (areas.Empty()) {
        return Change::None;
    }
    if (most(areas.Pixels())) {
        areas.Clear();
        return Change::Everything;
    }
    return Change::Area;
}

bool QuadBatch::CoversOpaquely(const SDL_Rect& area) const {
    for (const Shape& shape : scene_.shapes) {
        if (IsEmpty(Intersection(shape.bounds, area))) {
            continue;
        }
        const Run& run = scene_.runs[std::size_t(shape.run)];
        if (!shape.cuttable || run.key.texture == nullptr || run.key.solid) {
            return false;
        }
        // Cuttable quads lie on whole pixels in one colour.
        const SDL_Vertex* v = &scene_.vertices[std::size_t(shape.firstVertex)];
        const bool opaque = run.key.blend == SDL_BLENDMODE_NONE ||
                            (run.key.blend == SDL_BLENDMODE_BLEND && run.key.texture->Opaque() &&
                             v[0].color.a == 255);
        const SDL_Rect covered = Intersection({int(v[0].position.x), int(v[0].position.y),
                                               int(v[2].position.x - v[0].position.x),
                                               int(v[2].position.y - v[0].position.y)},
                                              run.clip);
        return opaque && Inside(area, covered);
    }
    return false;
}

void QuadBatch::ReplayWithin(const SDL_Rect& area) {
    if (renderer_ == nullptr) {
        return;
    }
    std::vector<int> indices;
    std::size_t next = 0;
    const std::vector<Shape>& shapes = scene_.shapes;
    for (std::size_t r = 0; r < scene_.runs.size(); ++r) {
        const Run& run = scene_.runs[r];
        indices.clear();
        for (; next < shapes.size() && shapes[next].run == int(r); ++next) {
            const Shape& shape = shapes[next];
            if (!IsEmpty(Intersection(shape.bounds, area))) {
                indices.insert(indices.end(), scene_.indices.begin() + shape.firstIndex,
                               scene_.indices.begin() + shape.firstIndex + shape.indexCount);
            }
        }
        const SDL_Rect clip = Intersection(run.clip, area);
        if (indices.empty() || IsEmpty(clip)) {
            continue;
        }
        SDL_RenderSetClipRect(renderer_, &clip);
        // The whole run's vertices, so the blending chosen is the full replay's.
        Draw(run.key, scene_.vertices.data() + run.firstVertex, run.vertexCount, indices.data(),
             int(indices.size()));
    }
}

} // namespace SdlRender
