/*
 * Turns a section's pixel rectangle into texture coordinates from 0 to 1.
 */
#include "plugins/RenderTypes.h"

namespace Zandrel {

void tImageSection::UpdateCoordinates() {
    // Without a texture of positive size, nothing changes.
    if (Texture == nullptr || Texture->Width() <= 0 || Texture->Height() <= 0) {
        return;
    }
    if (Width < 0) {
        Width = Texture->Width();
    }
    if (Height < 0) {
        Height = Texture->Height();
    }
    float w = float(Texture->Width());
    float h = float(Texture->Height());
    // Example: X 32, Width 64 on a 256-wide texture gives Left 0.125 and Right 0.375.
    Left = float(X) / w;
    Right = float(X + Width) / w;
    Top = float(Y) / h;
    Bottom = float(Y + Height) / h;
}

} // namespace Zandrel
