#pragma once

// The texts the game draws itself, by their number in the GUI's text table
// (data/text/gui.tsv, English and German), each with the English text used
// while the table is not loaded (headless runs, tests).

#include <cstdint>
#include <string>

namespace TM {

struct GameText {
    std::int32_t Id;
    const char* English;
};

namespace Texts {
inline constexpr GameText LEVEL_COMPLETE{800, "Level complete"};
inline constexpr GameText BLOCKS{801, "Blocks"};
inline constexpr GameText STEPS{802, "Steps"};
inline constexpr GameText NEW_BEST{803, "New best!"};
inline constexpr GameText BEST{804, "Best"};
inline constexpr GameText NOT_ENOUGH{805, "Not enough soldiers left: Stop and try again"};
inline constexpr GameText SOLVED{813, "Solved"};
inline constexpr GameText LOCKED{814, "Locked"};
inline constexpr GameText CHANGED{815, "Changed since solved"};
inline constexpr GameText NO_OWN_LEVELS{816, "No levels of your own yet: make one in the editor"};
inline constexpr GameText LOCKED_NOTICE{818, "Locked: solve one of the levels before it first"};
inline constexpr GameText WATCHING{840, "Watching a replay: Stop leaves"};
inline constexpr GameText REPLAY_SOLVED{841, "The replay solved the level: Stop leaves"};
inline constexpr GameText REPLAY_LEVEL_CHANGED{842, "The level has changed since this replay"};
inline constexpr GameText NO_REPLAY{843, "No replay of this level yet: solve it first"};
inline constexpr GameText WATCH{844, "Watch"};
// Hints of play without a mouse, by the device that was used last.
inline constexpr GameText KEYS_HINT{806, "Space place   Del take back   Q/E block   G Go!/Stop"};
inline constexpr GameText PAD_HINT{807, "A place   B take back   LB/RB block   Y Go!/Stop"};
inline constexpr GameText PAD_PAUSED{808, "Game Paused - Press Start to continue"};
} // namespace Texts

// The text in the player's language through the running game, else English.
std::string Translate(const GameText& text);

} // namespace TM
