#pragma once

// Painting of the main window before any renderer plug-in exists: the
// loading screen (black, one line of white text centred) and the plain
// black client area. It draws with the window's renderer
// (SdlRendererChoice.h), made here and left on the window for the renderer
// plug-in to take over, so video is brought up once.
//
// The font is a TrueType file (the program lays the DejaVu fonts out beside
// itself); a font that cannot be opened leaves the area black, with a debug
// message. Failures are never fatal: the false result only says that the
// window shows nothing new.

#include <string>

namespace Platform {

class Window;

// Fills the whole window black and, when text is not empty, draws it in
// white centred on one line in the font file at that pixel size.
bool PaintBlackWithText(Window& window, const std::string& text, const std::string& fontFile,
                        int pixelSize);

} // namespace Platform
