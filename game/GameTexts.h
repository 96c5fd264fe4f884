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
// The level editor's status line.
inline constexpr GameText UNDONE{860, "Undone"};
inline constexpr GameText REDONE{861, "Redone"};
inline constexpr GameText NOTHING_TO_UNDO{862, "Nothing to undo"};
inline constexpr GameText NOTHING_TO_REDO{863, "Nothing to redo"};
inline constexpr GameText TEST_PLAY_STARTED{864, "Test-play: Esc to go back"};
inline constexpr GameText TEST_PLAY_SOLVED{865, "Solved by test-play"};
inline constexpr GameText TEST_PLAY_UNSOLVED{866, "Test-play not solved"};
inline constexpr GameText EDITOR_CANCELLED{867, "Cancelled"};
inline constexpr GameText NEW_LEVEL{868, "New level, not named yet"};
inline constexpr GameText ASK_NEW{
    869, "The level has unsaved changes. Start a new level and lose them?"};
inline constexpr GameText ASK_LOAD{870, "The level has unsaved changes. Load and lose them?"};
inline constexpr GameText ASK_LEAVE{
    871, "The level has unsaved changes. Leave the editor and lose them?"};
inline constexpr GameText ASK_REPLACE{
    872, "This name is a level of the game. Saving replaces that level for you only; other "
         "players keep theirs. Save?"};
inline constexpr GameText CHECK_DAMAGED{873, "Check: solution unreadable"};
inline constexpr GameText PROOF_SOLVED{874, "solved by test-play"};
inline constexpr GameText PROOF_NONE{875, "not proven"};
inline constexpr GameText CHECK_SOLVES{876, "Check: the solution holds"};
inline constexpr GameText CHECK_FAILS{877, "Check: the solution fails"};
inline constexpr GameText CHECK_NO_PROOF{878, "Check: no saved solution"};
inline constexpr GameText SAVED_WITH_PROOF{889, "Saved with its solution"};
inline constexpr GameText BRUSH{879, "Brush"};
// The editor's brushes by block kind, 0 (the eraser) to 8.
inline constexpr GameText BRUSH_NAMES[] = {
    {880, "Eraser"},
    {881, "Single Block"},
    {882, "Long Block"},
    {883, "Diagonal Block"},
    {884, "Long Diagonal Block"},
    {885, "Roll"},
    {886, "Bridge"},
    {887, "Stairs"},
    {888, "Small Roll"},
};
inline constexpr GameText WATCHING{850, "Watching a replay: Stop leaves"};
inline constexpr GameText REPLAY_SOLVED{851, "The replay solved the level: Stop leaves"};
inline constexpr GameText REPLAY_LEVEL_CHANGED{852, "The level has changed since this replay"};
inline constexpr GameText NO_REPLAY{853, "No replay of this level yet: solve it first"};
inline constexpr GameText WATCH{854, "Watch"};
} // namespace Texts

// The text in the player's language through the running game, else English.
std::string Translate(const GameText& text);

} // namespace TM
