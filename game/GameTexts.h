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
// The level editor's status line.
inline constexpr GameText UNDONE{900, "Undone"};
inline constexpr GameText REDONE{901, "Redone"};
inline constexpr GameText NOTHING_TO_UNDO{902, "Nothing to undo"};
inline constexpr GameText NOTHING_TO_REDO{903, "Nothing to redo"};
inline constexpr GameText TEST_PLAY_STARTED{904, "Test-play: Esc to go back"};
inline constexpr GameText TEST_PLAY_SOLVED{905, "Solved by test-play"};
inline constexpr GameText TEST_PLAY_UNSOLVED{906, "Test-play not solved"};
inline constexpr GameText EDITOR_CANCELLED{907, "Cancelled"};
inline constexpr GameText NEW_LEVEL{908, "New level, not named yet"};
inline constexpr GameText ASK_NEW{
    909, "The level has unsaved changes. Start a new level and lose them?"};
inline constexpr GameText ASK_LOAD{910, "The level has unsaved changes. Load and lose them?"};
inline constexpr GameText ASK_LEAVE{
    911, "The level has unsaved changes. Leave the editor and lose them?"};
inline constexpr GameText ASK_REPLACE{
    912, "This name is a level of the game. Saving replaces that level for you only; other "
         "players keep theirs. Save?"};
inline constexpr GameText CHECK_DAMAGED{913, "Check: solution unreadable"};
inline constexpr GameText PROOF_SOLVED{914, "solved by test-play"};
inline constexpr GameText PROOF_NONE{915, "not proven"};
inline constexpr GameText CHECK_SOLVES{916, "Check: the solution holds"};
inline constexpr GameText CHECK_FAILS{917, "Check: the solution fails"};
inline constexpr GameText CHECK_NO_PROOF{918, "Check: no saved solution"};
inline constexpr GameText SAVED_WITH_PROOF{929, "Saved with its solution"};
inline constexpr GameText BRUSH{919, "Brush"};
// The editor's brushes by block kind, 0 (the eraser) to 8.
inline constexpr GameText BRUSH_NAMES[] = {
    {920, "Eraser"},
    {921, "Single Block"},
    {922, "Long Block"},
    {923, "Diagonal Block"},
    {924, "Long Diagonal Block"},
    {925, "Roll"},
    {926, "Bridge"},
    {927, "Stairs"},
    {928, "Small Roll"},
};
} // namespace Texts

// The text in the player's language through the running game, else English.
std::string Translate(const GameText& text);

} // namespace TM
