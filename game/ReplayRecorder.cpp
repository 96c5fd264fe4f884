/*
 * Keeps the attempt's replay and its step clock. Begin resets both; Build turns building seconds
 * into whole steps, and Stepped adds one step per marching logic step. Each event is stored at the
 * current step, and Stopped folds the attempt back into its placements and takings back, all at
 * step 0.
 */
#include "game/ReplayRecorder.h"

#include "game/Level.h"

#include <algorithm>

namespace TM {

void ReplayRecorder::Begin(std::string levelName, std::uint64_t levelHash, std::string version) {
    replay_ = Replay();
    replay_.LevelName = std::move(levelName);
    replay_.LevelHash = levelHash;
    replay_.Version = std::move(version);
    step_ = 0;
    buildTime_ = 0.0f;
}

void ReplayRecorder::Build(float seconds) {
    if (!(seconds >= 0.0f)) {
        return;
    }
    buildTime_ += seconds;
    // Whole steps at once: a frame of a minute must not loop 3000 times,
    // nor one of a year overflow the clock.
    const double steps =
        std::min(double(buildTime_) / double(Level::STEP_SECONDS), double(UINT32_MAX - step_));
    if (steps >= 1.0) {
        const auto whole = std::uint32_t(steps);
        step_ += whole;
        buildTime_ =
            std::max(0.0f, float(double(buildTime_) - whole * double(Level::STEP_SECONDS)));
    }
}

void ReplayRecorder::Stepped() {
    if (step_ < UINT32_MAX) {
        ++step_;
    }
}

void ReplayRecorder::Placed(std::int32_t kind, std::uint32_t variant, Point cell) {
    Add(ReplayAction::Place(step_, kind, variant, cell.X, cell.Y));
}

void ReplayRecorder::Taken(Point cell) {
    Add(ReplayAction::Take(step_, cell.X, cell.Y));
}

void ReplayRecorder::Went() {
    Add(ReplayAction::Go(step_));
}

void ReplayRecorder::Stopped() {
    // Only the block changes survive, in their order, so replaying them at step 0 rebuilds the
    // standing blocks.
    std::erase_if(replay_.Actions, [](const ReplayAction& action) {
        return action.What == ReplayAction::Type::Go || action.What == ReplayAction::Type::Stop;
    });
    for (ReplayAction& action : replay_.Actions) {
        action.Step = 0;
    }
    step_ = 0;
    buildTime_ = 0.0f;
}

void ReplayRecorder::Add(ReplayAction action) {
    replay_.Actions.push_back(action);
}

} // namespace TM
