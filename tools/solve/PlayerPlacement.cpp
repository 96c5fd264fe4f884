/*
 * Checks and writes a solution's blocks by the player's own placing rules. PlaceAsPlayer puts each
 * block through PlayerPlacing in list order and stops at the first one refused, giving a reason.
 * Placements reads a replay's Place actions and accepts only one Go, as the last action.
 * PlacementLine writes one placement as a line of text.
 */
#include "tools/solve/PlayerPlacement.h"

#include "game/PlayerPlacing.h"

namespace TM::Solve {

bool PlaceAsPlayer(Level& level, const std::vector<Placement>& blocks, std::string& why) {
    for (const Placement& block : blocks) {
        const std::string at =
            " at (" + std::to_string(block.X) + ", " + std::to_string(block.Y) + ")";
        // BlockEmpty, or a kind and variant the standard catalogue does not list, is refused here
        // with its own reason before PlayerPlacing is asked; any earlier blocks in the list stay
        // placed.
        if (block.Kind == BlockEmpty ||
            BlockCatalogue::Standard().Find(block.Kind, block.Variant) == nullptr) {
            why = "no block of kind " + std::to_string(block.Kind) + " variant " +
                  std::to_string(block.Variant) + at;
            return false;
        }
        // The level's own allowance is the one counted down, so that a
        // placement left standing is what a later search starts from.
        switch (PlayerPlacing::Place(level, level.BlockAllowance, {block.X, block.Y}, block.Kind,
                                     block.Variant, PLAYER_BLOCK_COLOR)) {
        case PlayerPlacing::Result::Placed:
            break;
        case PlayerPlacing::Result::NoneLeft:
            why = "no allowance left for kind " + std::to_string(block.Kind) + at;
            return false;
        case PlayerPlacing::Result::DoesNotFit:
            why = "the block does not fit" + at;
            return false;
        }
    }
    return true;
}

bool Placements(const Replay& solution, std::vector<Placement>& out, std::string& why) {
    out.clear();
    const std::vector<ReplayAction>& actions = solution.Actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ReplayAction& action = actions[i];
        if (action.What == ReplayAction::Type::Place) {
            out.push_back({action.Kind, action.Variant, action.X, action.Y});
        } else if (action.What != ReplayAction::Type::Go || i + 1 != actions.size()) {
            // Actions are counted from 1 in the reason, so actions[0] is reported as action 1.
            why = "action " + std::to_string(i + 1) + " at step " + std::to_string(action.Step) +
                  ": a solution places blocks, then goes, and does nothing else";
            // On failure out is emptied, so this function never hands back a partial list.
            out.clear();
            return false;
        }
    }
    return true;
}

std::string PlacementLine(const Placement& placement) {
    // A kind that BlockKindName does not name gives an empty name, so the line then starts with a
    // space.
    const char* kind = BlockKindName(placement.Kind);
    return std::string(kind != nullptr ? kind : "") + " " + std::to_string(placement.Variant) +
           " " + std::to_string(placement.X) + " " + std::to_string(placement.Y);
}

} // namespace TM::Solve
