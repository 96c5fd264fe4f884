#pragma once

// The readable source of a level and its compilation into a Level (and from
// there into the level file format). A level's solution is a replay file
// (TM::ReplayFile), usually in its older form of one placement a line.
//
// A level source is a header of "key: value" lines followed by "grid:" and the
// rows of the grid in the characters of tests/game/LevelText.h:
//   title: <Text1>              hint: <Text2>
//   target: <soldiers>          allow: single=2 ramp=1 ...   (kind names below)
//   zoom: <1024ths>             offset: <x> <y>     (view; default 1024, -320 240)
//   color: <AARRGGBB hex>       tint of the level's non-water blocks; FFFFFFFF
//   walkthrough                 the level is finished without placing anything
//   unit: <R|B|r|b|E|F> <x> <y> [left] [count <n>] [interval <steps>]
// Lines starting with '#' are comments. Grid units face right and release one
// soldier every 50 steps; "unit:" lines add units with other settings, after
// the grid's.
//
// Kind names are the game's own (TM::BlockKindName), "empty" included.

#include "game/Level.h"
#include "tests/game/LevelText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TM::Content {

struct LevelSource {
    Testing::LevelText Text{};
    std::int32_t Zoom = Level::ZOOM_ONE;
    std::int32_t OffsetX = -320;
    std::int32_t OffsetY = 240;
    std::uint32_t BlockColor = 0xFFFFFFFF;
    bool Walkthrough = false;
};

// Parse a level source; on a fault returns false with a message naming the
// line or cell in error.
bool ParseLevelSource(const std::string& text, LevelSource& out, std::string& error);

// Builds the level the source describes (units get their bounds from assets,
// which may be null when only the file is wanted).
void CompileLevel(const LevelSource& source, Level& level, IGameAssets* assets = nullptr);

// The level file bytes of a source, or false with a message.
bool CompileLevelText(const std::string& text, std::vector<std::uint8_t>& bytes,
                      std::string& error);

// Whole file as text; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

} // namespace TM::Content
