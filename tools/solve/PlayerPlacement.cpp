#include "tools/solve/PlayerPlacement.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace TM::Solve {

bool PlaceAsPlayer(Level& level, const std::vector<Placement>& blocks, std::string& why) {
    for (const Placement& block : blocks) {
        const std::string at =
            " at (" + std::to_string(block.X) + ", " + std::to_string(block.Y) + ")";
        const BlockDef* shape = BlockCatalogue::Standard().Find(block.Kind, block.Variant);
        if (shape == nullptr || block.Kind == BlockEmpty) {
            why = "no block of kind " + std::to_string(block.Kind) + " variant " +
                  std::to_string(block.Variant) + at;
            return false;
        }
        if (level.BlockAllowance[block.Kind] == 0) {
            why = "no allowance left for kind " + std::to_string(block.Kind) + at;
            return false;
        }
        BlockDef def = *shape;
        def.Color = PLAYER_BLOCK_COLOR;
        if (!level.CanPlaceBlock(block.X, block.Y, def, true)) {
            why = "the block does not fit" + at;
            return false;
        }
        std::map<Point, std::uint32_t> removed;
        level.PlaceBlock(block.X, block.Y, def, block.Variant, true, removed);
        for (const auto& [origin, kind] : removed) {
            if (kind < std::uint32_t(BLOCK_KIND_COUNT)) {
                ++level.BlockAllowance[kind];
            }
        }
        --level.BlockAllowance[block.Kind];
    }
    return true;
}

std::vector<Placement> Placements(const std::vector<Content::SolutionBlock>& solution) {
    std::vector<Placement> out;
    out.reserve(solution.size());
    for (const Content::SolutionBlock& b : solution) {
        out.push_back({b.Kind, b.Variant, b.X, b.Y});
    }
    return out;
}

std::string PlacementLine(const Placement& placement) {
    return Content::KindName(placement.Kind) + " " + std::to_string(placement.Variant) + " " +
           std::to_string(placement.X) + " " + std::to_string(placement.Y);
}

} // namespace TM::Solve
