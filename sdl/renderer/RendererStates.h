#pragma once

// What the SDL renderer makes of the blend modes and state numbers its
// callers use. Unknown modes and states are ignored.
//
// Blend modes (SetBlendMode). Drawing operations decide whether they are
// textured: DrawQuad and DrawSection draw their section's texture (modulated
// by the colour), DrawBox, DrawRect and DrawFrame draw the colour alone. The
// mode decides how the result meets what is already drawn:
//   1, 2  opaque: colour and texture alpha are ignored (2 is meant for
//         untextured drawing, 1 for textured; both behave the same);
//   3, 6  alpha blended: texture alpha times colour alpha (6 is the GUI's
//         mode; a texture whose format has no alpha is opaque in both);
//   4     alpha blended, meant for untextured translucent boxes;
//   5     additive: the source, weighted by its alpha, is added.
// Text is always alpha blended (additive in mode 5), whatever the mode:
// glyphs are alpha masks and would show as boxes when drawn opaque.
//
// States (SetState):
//   1   lighting: non-zero modulates DrawQuad, DrawRect and DrawFrame by
//       the ambient colour (state 21 or SetLight's colour); 0 (default) off.
//   3   colour alpha: 1 (default) the colour's alpha applies; 0 it is
//       ignored for textured drawing, so a translucent GUI colour only tints.
//   21  ambient colour (ARGB) for lighting; default white.
//   22  texture filter of scaled textures and text: 25 nearest (default,
//       keeps pixel art sharp), 26 linear.
//   0, 2, 5, 6, 13, 23, 24: accepted and without effect. What the callers
//       mean by them (start of GUI drawing, flat shading, the source and
//       destination factors of translucent drawing, texture addressing,
//       minification and mip filters) is what this renderer does anyway.

#include <cstdint>

namespace SdlRender {

enum BlendMode : int {
    BLEND_OPAQUE_TEXTURED = 1,
    BLEND_OPAQUE_COLOUR = 2,
    BLEND_ALPHA_TEXTURED = 3,
    BLEND_ALPHA_COLOUR = 4,
    BLEND_ADDITIVE = 5,
    BLEND_GUI = 6,
};

enum RenderState : int {
    STATE_LIGHTING = 1,
    STATE_COLOUR_ALPHA = 3,
    STATE_AMBIENT = 21,
    STATE_FILTER = 22,
};

enum FilterValue : std::uint32_t {
    FILTER_NEAREST = 25,
    FILTER_LINEAR = 26,
};

} // namespace SdlRender
