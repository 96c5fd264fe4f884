#include "game/DisplayModes.h"

#include "plugins/XRenderer.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

namespace TM {

void RemoveDuplicateSizes(std::vector<Zandrel::tDisplayMode>& modes) {
    std::set<std::pair<int, int>> seen;
    std::erase_if(modes, [&seen](const Zandrel::tDisplayMode& mode) {
        return !seen.insert({mode.Width, mode.Height}).second;
    });
}

std::vector<Zandrel::tDisplayMode> ReadDisplayModes(Zandrel::XRenderer& renderer) {
    // The count is the renderer's word; a negative one means none, and the
    // byte size handed over must fit the interface's int.
    const int count =
        std::clamp(renderer.DisplayModeCount(), 0, int(INT_MAX / sizeof(Zandrel::tDisplayMode)));
    std::vector<Zandrel::tDisplayMode> modes(static_cast<std::size_t>(count));
    const int written =
        count ? renderer.GetDisplayModes(modes.data(), int(count * sizeof(Zandrel::tDisplayMode)))
              : 0;
    modes.resize(std::size_t(std::clamp(written, 0, count)));
    RemoveDuplicateSizes(modes);
    return modes;
}

} // namespace TM
