// What a filled shape is coloured with: a colour for every point of the plane.
// Gradients interpolate straight colours between stops placed at 0..1.
#pragma once

#include "Colour.h"
#include "Geometry.h"

#include <functional>
#include <utility>
#include <vector>

namespace Art {

using Paint = std::function<Rgba(Point)>;
using Stops = std::vector<std::pair<float, Rgba>>;

Paint Solid(Rgba colour);

// Stops along the line from p0 (0) to p1 (1); clamped beyond both ends.
Paint Linear(Point p0, Point p1, Stops stops);
Paint Linear(Point p0, Point p1, Rgba c0, Rgba c1);

// Stops from the centre (0) out to the radius (1), optionally squashed to an ellipse.
Paint Radial(Point centre, float rx, float ry, Stops stops);

Rgba Sample(const Stops& stops, float t);

} // namespace Art
