// Helpers for figures built from painted parts: each part is filled with a
// soft gradient, lit from the upper left, and edged with a thin dark line so
// parts read apart at small sizes.
#pragma once

#include "Image.h"
#include "Path.h"

#include <vector>

namespace Art {

// Fills shape with colour shaded across it: lighter on the side towards the
// light (left), darker away from it, over the horizontal span [left, right].
void PaintPart(Image& img, const Path& shape, Rgba colour, float left, float right,
               float edge = 0.35f);
// The same shaded from the point lit to the point shaded, for parts that turn.
void PaintPart(Image& img, const Path& shape, Rgba colour, Point lit, Point shaded, float edge);

// A soft glossy streak: the shine of enamel paint on tin.
void Shine(Image& img, const Path& clip, Point from, Point to, float width, float strength);

// The points of a closed contour with the first repeated at the end, for stroking.
std::vector<Point> Closed(const Path::Contour& contour);

} // namespace Art
