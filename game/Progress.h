#pragma once

// What a player has achieved, kept between runs in the per-user file
// "progress.dat" beside the configuration file: per level file, whether it
// was solved and the best result, and which level was played last.
//
// A level is known by its file name ("data/level3.dat") together with a
// 64-bit hash of its bytes, so a level edited after it was solved reads as
// Changed, not as Solved, and a changed level solved again replaces the old
// record.
//
// File format: text, one record per line, '\n' line ends, every field
// separated by one blank. The first line is "Tinmarch progress <version>".
// Then, in any order:
//   last <file>                                  the level played last
//   solved <file> <hash> <blocks> <steps>        hash as 16 hex digits,
//                                                 blocks and steps decimal
//   replay <file> <replay>                       (version 2) the replay of the
//                                                 best result, after the
//                                                 file's "solved" line
// A replay is a file name in the per-user folder "replays" (a storable name).
// Progress without replays is written as version 1, so that a game from
// before replays still reads it.
// File names are 1 to 200 printable ASCII characters without blanks.
// Later versions add kinds of lines or fields and raise the version; the
// reader keeps reading every version up to its own. A file it cannot read
// (any line it does not understand, a number out of range, a file name
// twice, more than MAX_RECORDS records, more than MAX_FILE_BYTES bytes) is
// damaged; a version above VERSION is from the future. Both give fresh
// progress, and LoadFile keeps such a file aside as "<file>.bad" so that
// saving the fresh progress never destroys what the player had.

#include "util/ByteBuffer.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace TM {

// A solved level's result: fewer blocks placed is better; with as many
// blocks, fewer logic steps from "Go!" to done.
struct LevelResult {
    std::uint32_t Blocks = 0;
    std::uint32_t Steps = 0;

    bool BetterThan(const LevelResult& other) const {
        return Blocks != other.Blocks ? Blocks < other.Blocks : Steps < other.Steps;
    }
    bool operator==(const LevelResult&) const = default;
};

enum class LevelStatus { Unsolved, Solved, Changed };

class Progress {
public:
    static constexpr std::uint32_t VERSION = 2;
    static constexpr const char* FILE_NAME = "progress.dat";
    static constexpr std::uint32_t MAX_FILE_BYTES = 1u << 20;
    static constexpr std::size_t MAX_RECORDS = 10000;
    static constexpr std::size_t MAX_NAME_LENGTH = 200;

    enum class ReadResult { Read, Damaged, Future };

    struct Record {
        std::uint64_t Hash = 0;
        LevelResult Best;
        // The best result's replay; empty when none was kept.
        std::string Replay;
        bool operator==(const Record&) const = default;
    };

    // FNV-1a over the level file's bytes.
    static std::uint64_t HashLevel(const NRV::IO::ByteBuffer& bytes);
    // Whether a name may be stored: see the file format.
    static bool IsStorableName(std::string_view name);

    // Replaces the whole progress with the bytes' content; on anything but
    // Read the progress is fresh.
    ReadResult Read(std::string_view text);
    std::string Write() const;

    // Records a solve and its replay (empty: none, or a name that is not
    // storable); true when it is the level's first solve with this hash or
    // beats the best result so far. The best is kept otherwise.
    bool RecordSolved(const std::string& file, std::uint64_t hash, LevelResult result,
                      const std::string& replay = {});
    void SetLastPlayed(const std::string& file);

    LevelStatus Status(const std::string& file, std::uint64_t hash) const;
    // The record of a level solved at any hash, or null.
    const Record* Find(const std::string& file) const;
    const std::string& LastPlayed() const { return last_; }
    const std::map<std::string, Record>& Records() const { return records_; }

    // Whether anything changed since the last Read, LoadFile or SaveFile.
    bool Changed() const { return changed_; }

    // Reads the file; a missing file gives fresh progress and true. A
    // damaged or future file gives fresh progress, a debug message, is
    // renamed to "<path>.bad" (replacing an older one) and gives false.
    bool LoadFile(const std::string& path);
    // Writes through a temporary file renamed over the old one, only when
    // something changed; true when nothing needed writing or the write
    // succeeded. Refuses (false) while an unreadable file that LoadFile
    // could not move aside is still in its place.
    bool SaveFile(const std::string& path);

    bool operator==(const Progress& other) const {
        return records_ == other.records_ && last_ == other.last_;
    }

private:
    void Clear();

    std::map<std::string, Record> records_;
    std::string last_;
    bool changed_ = false;
    // Set when an unreadable file could not be moved aside.
    bool keepOff_ = false;
};

} // namespace TM
