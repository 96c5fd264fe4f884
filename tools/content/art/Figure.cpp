/*
 * Shared painting helpers for the drawings. Closed turns a contour into a closed point list for
 * outlining, PaintPart fills a shape with a four-stop lit-to-shaded gradient and an optional dark
 * rim, and Shine lays a soft white streak clipped to both a shape and the pixels already painted.
 */
#include "Figure.h"

namespace Art {

// An empty contour stays empty. Otherwise the first point is repeated so the stroke closes the
// outline.
std::vector<Point> Closed(const Path::Contour& contour) {
    std::vector<Point> points = contour;
    if (!points.empty()) {
        points.push_back(points.front());
    }
    return points;
}

// A horizontal gradient: only the x values of left and right matter.
void PaintPart(Image& img, const Path& shape, Rgba colour, float left, float right, float edge) {
    PaintPart(img, shape, colour, Point{left, 0}, Point{right, 0}, edge);
}

void PaintPart(Image& img, const Path& shape, Rgba colour, Point lit, Point shaded, float edge) {
    // Lit side: brighter by a factor, so dark paint stays dark instead of greying.
    const Stops stops{{0.0f, Lighten(Shade(colour, 1.3f), 0.1f)},
                      {0.35f, colour},
                      {0.8f, Shade(colour, 0.78f)},
                      {1.0f, Shade(colour, 0.62f)}};
    img.Fill(shape, Linear(lit, shaded, stops));
    // edge is the alpha of the dark rim. A value of 0 or below draws no rim.
    if (edge > 0.0f) {
        for (const Path::Contour& c : shape.Contours()) {
            img.Stroke(Closed(c), 0.9f, Rgba{0.05f, 0.03f, 0.05f, edge});
        }
    }
}

void Shine(Image& img, const Path& clip, Point from, Point to, float width, float strength) {
    Image layer(img.Width(), img.Height());
    layer.Stroke({from, to}, width, Rgba{1, 1, 1, strength});
    // Soften: a wider, fainter band around the streak.
    layer.Stroke({from, to}, width * 2.2f, Rgba{1, 1, 1, strength * 0.35f});
    Mask inside = Rasterise(clip, img.Width(), img.Height());
    // Multiplying the mask by the image's alpha keeps the shine off pixels that the shape covers
    // but nothing has painted yet.
    inside.Multiply(img.Alpha());
    layer.ClipTo(inside);
    img.Draw(layer, 0, 0);
}

} // namespace Art
