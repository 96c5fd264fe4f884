#pragma once

// The SDL side of the window painter (WindowPainter.h), for the layer's own
// files and their tests.

#include <SDL.h>

#include <string>

namespace Platform {

// Clears the renderer's output black and, when text is not empty, draws it
// in white centred on one line in the font file at that pixel size.
void DrawBlackWithText(SDL_Renderer& renderer, const std::string& text, const std::string& fontFile,
                       int pixelSize);

} // namespace Platform
