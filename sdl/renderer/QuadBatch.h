#pragma once

// Collects quads that share a texture, blend mode and filter and hands them
// to SDL_RenderGeometry in one call. Drawing order is kept: a quad with
// other settings first flushes what was collected, so batches form from
// runs of consecutive quads (a level's tiles from one sheet, a line of
// text). Everything that changes SDL's state outside the batch (clip,
// target, reading pixels, destroying a texture) must Flush first.
//
// Recording: between BeginRecording and EndRecording the runs are kept, each
// with its clip, instead of being handed to SDL, so that a scene equal to
// the one before can be left undrawn (a still picture costs no drawing).
// Replay draws what was recorded so far; StopRecording goes back to drawing
// at once and forgets both recordings (texture contents may have changed).
//
// Changed areas: ChangedAreas compares the recording with the last one quad
// by quad and gives the frame rectangles that hold every difference, so that
// only those parts need drawing again (ReplayWithin). The rectangles are grown
// until no quad that SDL might draw differently when cut (stretched, turned,
// off the pixel grid, shaded) is cut by them: inside them the pixels come out
// as a whole replay would make them, and outside them nothing changed.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace SdlRender {

class AreaSet;
class PixelRuns;
class SdlTexture;

struct BatchKey {
    // Untextured drawing uses a white texture: SDL's software renderer
    // ignores the blend mode of untextured rectangles.
    SdlTexture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode filter = SDL_ScaleModeNearest;
    // The texture is one colour, stretched whole over every quad.
    bool solid = false;

    bool operator==(const BatchKey&) const = default;
};

class QuadBatch {
public:
    explicit QuadBatch(SDL_Renderer* renderer = nullptr) : renderer_(renderer) {}

    void SetRenderer(SDL_Renderer* renderer);
    // Axis-aligned quads are cut to the clip rectangle here, texture
    // coordinates and colours following the cut, because SDL's software
    // renderer rounds a clipped, stretched texture to whole texels (a
    // stretched one-pixel texture vanishes). Other quads are left to SDL's
    // clip, which the caller sets as well.
    void SetClip(const SDL_Rect& clip) { clip_ = clip; }
    const SDL_Rect& ClipRect() const { return clip_; }
    // Solid quads on whole pixels in one colour, copied or blended, are
    // drawn as filled rectangles, not as the stretched one-pixel texture: for SDL's software
    // renderer, whose fills are several times faster than its stretched
    // copies and come out the same (also when cut, so they never make a
    // changed area grow).
    void SetRectangleFills(bool fills) { fills_ = fills; }
    // The surface SDL's software renderer draws into while its target is
    // the window (null otherwise, and by default): translucent fills go
    // straight into it, with SDL's arithmetic, at a third of what SDL's
    // per-pixel blending takes (the title's band under its running text),
    // and so do unscaled, untinted copies of textures that hold their
    // texels as PixelRuns (the level's tiles), opaque fills, and unscaled,
    // untinted copies of opaque streaming textures in the surface's format
    // (the pictures behind everything). Only a 32-bit surface without
    // alpha (the X window's) is written to.
    void SetDirectSurface(SDL_Surface* surface) { direct_ = surface; }

    // Corners in drawing order top-left, top-right, bottom-right,
    // bottom-left (two triangles share the diagonal top-left to
    // bottom-right).
    void AddQuad(const BatchKey& key, const SDL_Vertex corners[4]);
    // The same quad as four triangles around its centre. SDL's software
    // renderer draws two-triangle rectangles as rectangle copies, which
    // cannot turn a texture; a fan keeps it on the triangle path.
    void AddFan(const BatchKey& key, const SDL_Vertex corners[4]);

    void Flush();
    // Drops what was collected (the renderer is going away).
    void Discard();

    void BeginRecording();
    bool Recording() const { return recording_; }
    // Draws the recorded runs with their clips; the SDL clip is left at the
    // last run's.
    void Replay();
    enum class Change { None, Area, Everything };
    // How the recording (after a Flush) differs from the last one; for Area,
    // the frame rectangles to draw again. Everything when there is no last
    // one, or when the areas would be most of the frame.
    Change ChangedAreas(SDL_Rect frame, AreaSet& areas) const;
    // The same, with the rectangle that holds all the areas.
    Change ChangedArea(SDL_Rect frame, SDL_Rect& area) const;
    // Whether the recording's first quad that reaches into the area covers
    // all of it with opaque pixels (a picture behind everything): clearing
    // the area first would be wasted.
    bool CoversOpaquely(const SDL_Rect& area) const;
    // Replays, within the area only, the quads that reach into it (the
    // caller has cleared it); the SDL clip is left at the last run's.
    void ReplayWithin(const SDL_Rect& area);
    // Keeps the recording as the one the next scene is compared with.
    void EndRecording();
    void StopRecording();

    bool Empty() const { return vertices_.empty(); }
    // SDL_RenderGeometry calls made so far.
    long long Flushes() const { return flushes_; }

private:
    struct Run {
        BatchKey key;
        SDL_Rect clip;
        int firstVertex;
        int vertexCount;
        int firstIndex;
        int indexCount;
    };
    // One quad or fan of a run, as recorded.
    struct Shape {
        int run;
        int firstVertex;
        int vertexCount;
        int firstIndex;
        int indexCount;
        // The frame pixels it may touch, within its run's clip.
        SDL_Rect bounds;
        // SDL draws the part within any clip exactly as that part of the
        // whole: an unstretched, unturned copy on whole pixels, one colour.
        bool cuttable;
        // Equal shapes have equal hashes.
        std::uint64_t hash;
    };
    struct Scene {
        std::vector<Run> runs;
        std::vector<Shape> shapes;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool valid = false;
    };
    void Draw(const BatchKey& key, const SDL_Vertex* vertices, int vertexCount, const int* indices,
              int indexCount);
    void DrawGeometry(const BatchKey& key, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
    // The quad's rectangle when its four corners from vertex first lie
    // axis-aligned on whole pixels.
    static bool WholeRectangle(const SDL_Vertex* first, SDL_Rect& rect);
    // Whether the quad's four corners share one colour.
    static bool OneColour(const SDL_Vertex* first);
    // The whole number within a thousandth of the value (below 2^24):
    // texel positions come from divisions by the texture's size, and float
    // noise next to a whole texel counts as that texel.
    static bool NearlyWhole(float value, int& whole);
    // The quad's rectangle when it can be filled: four corners from
    // vertex first on whole pixels in one colour.
    bool Fillable(const BatchKey& key, const SDL_Vertex* first, SDL_Rect& rect) const;
    // The quad's rectangle when it shows texels unscaled, untinted and
    // blended, and where the texture's top-left corner falls.
    bool Blittable(const BatchKey& key, const SDL_Vertex* first, SDL_Rect& rect,
                   SDL_Point& origin) const;
    // Whether the direct surface can be drawn into now, and the part of it
    // SDL's clip leaves (may be empty).
    bool DirectClip(SDL_Rect& clip) const;
    // Blends the colour over the area of the direct surface (within it).
    void BlendDirectly(const SDL_Rect& area, SDL_Color colour);
    // Fills the area of the direct surface (within it) with the opaque
    // colour, as SDL's fill sets it, in plain stores (SDL's leave the lines
    // out of the cache).
    void FillDirectly(const SDL_Rect& area, SDL_Color colour);
    // Blends the texels that fall within the area (within the surface),
    // the texture's corner at origin, into the direct surface.
    void BlitDirectly(const PixelRuns& runs, const SDL_Rect& area, SDL_Point origin);
    // The texels of an opaque texture in the direct surface's format that
    // SDL lets us read (streaming), locked until UnlockOpaque; false for
    // any other. SDL copies such a texture with non-temporal stores, which
    // leave the frame's lines out of the cache just before the next quads
    // blend over them.
    bool LockOpaque(const BatchKey& key, const void*& texels, int& pitch) const;
    void UnlockOpaque(const BatchKey& key) const;
    // Copies the texels that fall within the area (within the surface), the
    // texture's corner at origin, into the direct surface.
    void CopyDirectly(const void* texels, int pitch, const SDL_Rect& area, SDL_Point origin);
    // The direct surface's pixel at (x, y), which lies within it.
    std::uint32_t* DirectPixel(int x, int y) const;
    void NoteShape(const BatchKey& key, int vertexCount, int indexCount);
    bool SameShape(const Scene& a, const Shape& x, const Scene& b, const Shape& y) const;
    // False when nothing of the quad is left.
    bool Clip(const BatchKey& key, SDL_Vertex corners[4]) const;
    void Append(const BatchKey& key);

    SDL_Renderer* renderer_;
    SDL_Rect clip_{0, 0, 1 << 20, 1 << 20};
    BatchKey key_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // Shapes collected since the last Flush, while recording (positions
    // within vertices_ and indices_).
    std::vector<Shape> shapes_;
    long long flushes_ = 0;
    bool recording_ = false;
    bool fills_ = false;
    SDL_Surface* direct_ = nullptr;
    Scene scene_;
    Scene last_;
};

} // namespace SdlRender
