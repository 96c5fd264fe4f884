#pragma once

// The text form of a level replay (TM::Replay), the one form shared by the
// campaign's solutions ("data/levels/level<N>.sol"), the editor's proofs and
// the replays the game saves for the player, so that a person can read, edit
// and mail them.
//
// One item a line, '\n' line ends (a '\r' before it is ignored); blank lines
// and lines whose first non-blank character is '#' are skipped; fields are
// separated by blanks or tabs. Optional header lines, in any order, each at
// most once, before the first action:
//   level <name>            the level's name, the rest of the line
//   hash <16 hex digits>    TM::Progress::HashLevel of the level file
//   version <text>          the game's version, the rest of the line
// Then the actions, steps in decimal and never decreasing:
//   <step> place <kind name> <variant> <x> <y>
//   <step> take <x> <y>
//   <step> go
//   <step> stop
// Kind names, for kinds 1 to 8: single long ramp longramp roll bridge stairs
// rollsingle. The older solution line "<kind name> <variant> <x> <y>" is a
// placement at step 0. A replay without a "go" gets one at the step of its
// last action (0 for a solution), so a solution reads as "place everything,
// then Go!".
//
// A file with any line that cannot be read is damaged: Parse gives no replay
// at all (never a part of one) and names the file and line. Reading takes
// time and memory in proportion to the text; Load refuses files above
// MAX_FILE_BYTES before reading them.

#include "game/Replay.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace TM {

class ReplayFile {
public:
    // Far above any play: a replay of an hour's clicking is about 100 KiB.
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
    // Longest level name and version text.
    static constexpr std::size_t MAX_TEXT_LENGTH = 200;

    // Reads the text form. On damage returns false with out emptied and
    // error "<name>:<line>: <what is wrong>" (also sent as a debug message).
    static bool Parse(std::string_view text, const std::string& name, Replay& out,
                      std::string& error);
    // Parse of the file's bytes; a missing, unreadable or too large file is
    // reported as "<path>: <what is wrong>".
    static bool Load(const std::string& path, Replay& out, std::string& error);

    // The text form, starting with the comment line "# Tinmarch replay";
    // header lines only for the fields that are set (a name or version
    // that would not read back, such as one holding a line end, is left
    // out). Parse reads it back as the same replay.
    static std::string Write(const Replay& replay);
    // Writes the text form atomically (util/ReplaceFile.h), creating the
    // file's folder when it is missing. False with a debug message when the
    // file could not be written; the old file is then untouched.
    static bool Save(const std::string& path, const Replay& replay);

    // The kind's name in the text form (BlockKindName); null for kind 0,
    // which no action places, and unknown kinds.
    static const char* KindName(std::int32_t kind);
    // The kind of a name, or -1 (also for "empty").
    static std::int32_t KindFromName(std::string_view name);
};

} // namespace TM
