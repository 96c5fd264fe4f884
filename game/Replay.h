#pragma once

// A level replay: what the player did in one level, and at which logic step
// of the play state each action took effect, so that playing the actions
// again against the same level file gives the same soldiers at the same
// steps. The level's logic is a function of the steps alone.
//
// Steps count the play state's 0.02 s logic steps from the level's load,
// while building as well as while running (twice as many per second at
// double speed, none while paused or behind the options screen), so that a
// replay watched at normal speed shows the player's pace. Steps never
// decrease from one action to the next. Cells are the grid cell of a block's
// top-left pattern cell, kinds and variants those of TM::BlockCatalogue.
//
// The level is known by its name (as the level select shows it, "level7")
// and by the 64-bit hash of its file's bytes (TM::Progress::HashLevel), so
// that a replay made on another version of the level can say so. Version is
// the game's version that made it ("1.2.0"); empty when unknown.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TM {

struct ReplayAction {
    enum class Type : std::uint8_t {
        Place, // a block of Kind and Variant with its top-left cell at (X, Y)
        Take,  // the player's block on cell (X, Y) taken back
        Go,    // "Go!": the soldiers march
        Stop,  // "Stop": the level is reset for another try
    };

    std::uint32_t Step = 0;
    Type What = Type::Go;
    std::int32_t Kind = 0;
    std::uint32_t Variant = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;

    static ReplayAction Place(std::uint32_t step, std::int32_t kind, std::uint32_t variant,
                              std::int32_t x, std::int32_t y) {
        return {step, Type::Place, kind, variant, x, y};
    }
    static ReplayAction Take(std::uint32_t step, std::int32_t x, std::int32_t y) {
        return {step, Type::Take, 0, 0, x, y};
    }
    static ReplayAction Go(std::uint32_t step) { return {step, Type::Go, 0, 0, 0, 0}; }
    static ReplayAction Stop(std::uint32_t step) { return {step, Type::Stop, 0, 0, 0, 0}; }

    bool operator==(const ReplayAction&) const = default;
};

struct Replay {
    std::string LevelName;
    std::optional<std::uint64_t> LevelHash;
    std::string Version;
    std::vector<ReplayAction> Actions;

    bool operator==(const Replay&) const = default;
};

} // namespace TM
