/*
 * Plays a replay against a clock counted in replay steps. Each pass applies every action due at
 * the clock through Apply, which keeps the running flag and the copied allowance of blocks left.
 * While building, the clock jumps straight to the next action; while marching, it advances one
 * step per level update. Play ends solved when the level is done, and not solved when the actions
 * run out while building or the wait after the last action passes. It cannot run when an action is
 * refused or a march runs too long.
 */
#include "game/ReplayRunner.h"

#include "game/Level.h"
#include "game/Outcome.h"
#include "game/ReplayFile.h"

#include <algorithm>
#include <iterator>

namespace TM {

namespace {

std::string Cell(const ReplayAction& action) {
    return "(" + std::to_string(action.X) + ", " + std::to_string(action.Y) + ")";
}

std::string KindText(std::int32_t kind) {
    const char* name = ReplayFile::KindName(kind);
    return name != nullptr ? name : "unknown";
}

// Why the action cannot happen now; empty when it happened.
std::string Apply(Level& level, PlayerPlacing::Allowance& allowance, bool& running,
                  const ReplayAction& action, std::uint32_t colour) {
    using Type = ReplayAction::Type;
    switch (action.What) {
    case Type::Place:
    case Type::Take:
        if (running) {
            return "blocks change only while building, not while the soldiers march";
        }
        if (action.What == Type::Take) {
            // Take reports only whether something was taken back at the cell.
            return PlayerPlacing::Take(level, allowance, {action.X, action.Y})
                       ? std::string()
                       : "nothing to take back at " + Cell(action);
        }
        switch (PlayerPlacing::Place(level, allowance, {action.X, action.Y}, action.Kind,
                                     action.Variant, colour)) {
        case PlayerPlacing::Result::Placed:
            return {};
        case PlayerPlacing::Result::NoneLeft:
            return "no " + KindText(action.Kind) + " block left to place";
        case PlayerPlacing::Result::DoesNotFit:
            // DoesNotFit, and any result not listed, gets the fit message below.
            break;
        }
        return "the " + KindText(action.Kind) + " block does not fit at " + Cell(action);
    case Type::Go:
        if (running) {
            return "Go! while the soldiers march";
        }
        running = true;
        return {};
    case Type::Stop:
        if (!running) {
            return "Stop while building";
        }
        running = false;
        // The level goes back to its start for the next try; the placed blocks and the allowance
        // are kept.
        level.ResetForPlay();
        return {};
    }
    // Reached only for a Type value outside the four named ones.
    return "an unknown action";
}

} // namespace

ReplayRunner::Result ReplayRunner::Run(Level& level, const Replay& replay, std::uint32_t colour) {
    Result result;
    PlayerPlacing::Allowance allowance;
    // Placements draw on this local copy, so level.BlockAllowance itself is not changed by them.
    std::copy(std::begin(level.BlockAllowance), std::end(level.BlockAllowance), allowance);
    const std::vector<ReplayAction>& actions = replay.Actions;
    const std::uint32_t lastStep = actions.empty() ? 0 : actions.back().Step;
    bool running = false;
    std::uint32_t clock = 0;
    std::uint32_t marched = 0;
    std::size_t next = 0;
    auto end = [&](Outcome what, std::string why = {}) {
        result.What = what;
        result.ReplayStep = clock;
        result.Why = std::move(why);
        return result;
    };
    for (;;) {
        // Several actions at one step are applied in order. An action whose step is below the
        // clock comes from decreasing steps and stops the run.
        for (; next < actions.size() && actions[next].Step <= clock; ++next) {
            const ReplayAction& action = actions[next];
            std::string why = action.Step < clock
                                  ? "a step before the one of the action above"
                                  : Apply(level, allowance, running, action, colour);
            if (!why.empty()) {
                return end(Outcome::CannotRun, "step " + std::to_string(action.Step) + ": " + why);
            }
            if (action.What == ReplayAction::Type::Go) {
                // marched counts the current march alone, so MAX_RUN_STEPS bounds each march and
                // not the sum of all of them.
                marched = 0;
            }
        }
        if (!running) {
            if (next == actions.size()) {
                return end(Outcome::NotSolved);
            }
            // Nothing moves while building.
            clock = actions[next].Step;
            continue;
        }
        // With a go at step 100 as the last action and the target still reachable, the clock runs
        // to 6100 (100 + WAIT_STEPS) before the play ends unsolved.
        if (next == actions.size() && (clock - lastStep >= WAIT_STEPS || !TargetReachable(level))) {
            return end(Outcome::NotSolved);
        }
        // Stopping at UINT32_MAX keeps ++clock from wrapping to 0.
        if (marched >= MAX_RUN_STEPS || clock == UINT32_MAX) {
            return end(Outcome::CannotRun, "step " + std::to_string(clock) +
                                               ": the soldiers march for longer than " +
                                               std::to_string(MAX_RUN_STEPS) + " steps");
        }
        ++clock;
        ++marched;
        level.Update(Level::STEP_SECONDS);
        // Being solved ends play even with actions left. Steps come from the level's StepsRun, and
        // Blocks from PlayerPlacing::Placed against the allowance copy.
        if (level.IsDone()) {
            result.Steps = level.StepsRun;
            result.Blocks = PlayerPlacing::Placed(level, allowance);
            return end(Outcome::Solved);
        }
    }
}

ReplayRunner::Result ReplayRunner::Run(const NRV::IO::ByteBuffer& levelBytes, IGameAssets* assets,
                                       const Replay& replay) {
    Level level(assets);
    // The level is loaded and its unit starts stored, as the other Run requires; placed blocks get
    // the default colour.
    level.Load(levelBytes);
    level.StoreUnitStarts();
    return Run(level, replay);
}

std::string ReplayRunner::Describe(const Result& result) {
    switch (result.What) {
    case Outcome::Solved:
        return "solved in " + std::to_string(result.Steps) + " steps";
    case Outcome::NotSolved:
        return "not solved";
    // CannotRun, and any value not listed, gives the stored reason.
    case Outcome::CannotRun:
        break;
    }
    return "cannot run: " + result.Why;
}

} // namespace TM
