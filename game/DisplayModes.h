#pragma once

// The display modes the renderer reports, one per distinct width and height:
// the first mode of each size is kept, in the renderer's order, whatever its
// format and refresh rate.

#include "plugins/RenderTypes.h"

#include <vector>

namespace Zandrel {
class XRenderer;
}

namespace TM {

void RemoveDuplicateSizes(std::vector<Zandrel::tDisplayMode>& modes);
// Asks the renderer for every mode and removes the duplicate sizes.
std::vector<Zandrel::tDisplayMode> ReadDisplayModes(Zandrel::XRenderer& renderer);

} // namespace TM
