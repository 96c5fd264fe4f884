// What QuadBatch keeps of a recorded scene, and how it compares two: the
// shapes with their bounds and hashes, the areas where scenes differ, and
// drawing a scene again within them.

#include "sdl/renderer/AreaSet.h"
#include "sdl/renderer/QuadBatch.h"
#include "sdl/renderer/Rectangles.h"
#include "sdl/renderer/SdlTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace SdlRender {

namespace {

bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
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
        int texel = 0;
        cuttable = v[1].tex_coord.y == v[0].tex_coord.y && v[2].tex_coord.x == v[1].tex_coord.x &&
                   v[2].tex_coord.y == v[3].tex_coord.y && v[3].tex_coord.x == v[0].tex_coord.x &&
                   Near((v[1].tex_coord.x - v[0].tex_coord.x) * w, float(rect.w)) &&
                   Near((v[3].tex_coord.y - v[0].tex_coord.y) * h, float(rect.h)) &&
                   NearlyWhole(v[0].tex_coord.x * w, texel) &&
                   NearlyWhole(v[0].tex_coord.y * h, texel);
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
