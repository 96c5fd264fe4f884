// Simple lighting for painted toys: a rounded bevel along the edges of a shape,
// lit from the upper left, and a dark outline around a finished figure so it
// reads against any level.
#pragma once

#include "Geometry.h"
#include "Image.h"
#include "Path.h"

namespace Art {

struct BevelStyle {
    float width = 6.0f;         // pixels from the edge over which the surface rounds off
    float strength = 0.5f;      // how far the slopes darken or lighten the colour
    float highlight = 0.3f;     // a soft shine where the slope faces the light
    float edgeDarken = 0.3f;    // a thin dark line right at the rim
    Point light{-0.45f, -0.9f}; // direction the light comes from, in the image plane
};

// Shades the pixels of img inside shape as a surface that is flat in the middle
// and rounds off towards every edge of shape. Distances are exact to the path's
// edges, so the shading stays smooth at every angle.
void Bevel(Image& img, const Path& shape, const BevelStyle& style);

// Draws a band of the given radius in colour around everything img holds,
// behind it. Leave at least the radius free at the picture's border.
void Outline(Image& img, float radius, Rgba colour);

// Darkens the pixels inside shape by up to amount, most at the far side from
// the light: the shadow a part casts on itself (a cylinder, a sleeve).
void ShadeAcross(Image& img, const Path& shape, Point from, Point to, float amount);

} // namespace Art
