/*
 * Keeps the player's solved levels, keyed by file name, each with a hash of the level's bytes, the
 * best result and an optional replay name, plus the last level played. Converts all of it to and
 * from a text file of blank-separated lines. Read takes a header line followed by last, solved and
 * replay lines, and rejects the whole text on any fault. LoadFile moves an unreadable file aside,
 * and SaveFile writes only after a change, refusing when that move failed.
 */
#include "game/Progress.h"

#include "platform/DebugOutput.h"
#include "util/FileOps.h"
#include "util/ReplaceFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace TM {

namespace {

constexpr std::string_view HEADER = "Tinmarch progress ";

// Splits at every single blank. Two blanks in a row give an empty field between them, a trailing
// blank gives an empty last field, and an empty line gives one empty field.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t blank = line.find(' ', at);
        const std::size_t end = blank == std::string_view::npos ? line.size() : blank;
        fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

// Plain decimal digits only: no sign, no blanks, no leading '+'.
template <typename T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// Lowercase only, as Write prints it; from_chars alone would also accept uppercase.
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

// Folds every byte, in order, into 64 bits by xor then multiply. Status compares the result with
// the stored hash to tell an unchanged solved level from a changed one.
std::uint64_t Progress::HashLevel(const NRV::IO::ByteBuffer& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint32_t i = 0; i < bytes.Size(); ++i) {
        hash ^= bytes.Data()[i];
        hash *= 0x100000001B3ull;
    }
    return hash;
}

bool Progress::IsStorableName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) {
        return false;
    }
    // Printable ASCII without the blank, since Fields splits on blanks and Read splits lines on
    // newlines.
    for (char c : name) {
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

void Progress::Clear() {
    records_.clear();
    last_.clear();
}

Progress::ReadResult Progress::Read(std::string_view text) {
    Clear();
    changed_ = false;
    // Clears again, so a fault after some good lines leaves no partial progress behind.
    auto damaged = [this](const char* why, std::size_t line) {
        Clear();
        NRV::DebugPrint("Progress::Read Damaged at line %zu: %s", line, why);
        return ReadResult::Damaged;
    };
    if (text.size() > MAX_FILE_BYTES) {
        return damaged("too large", 0);
    }
    std::size_t lineNumber = 0;
    bool headerSeen = false;
    std::uint32_t fileVersion = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        // Every line, the last one included, must end in a newline.
        if (newline == std::string_view::npos) {
            return damaged("no line end", lineNumber);
        }
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (!headerSeen) {
            std::uint32_t version = 0;
            // The first line must be the header followed only by a version of 1 or more, such as
            // "Tinmarch progress 2".
            if (!line.starts_with(HEADER) || !ParseNumber(line.substr(HEADER.size()), version) ||
                version == 0) {
                return damaged("no header", lineNumber);
            }
            if (version > VERSION) {
                NRV::DebugPrint("Progress::Read Version %u is newer than %u", unsigned(version),
                                unsigned(VERSION));
                // Returned before any record is read, so nothing is loaded.
                return ReadResult::Future;
            }
            headerSeen = true;
            fileVersion = version;
            continue;
        }
        const std::vector<std::string_view> fields = Fields(line);
        // A later last line replaces an earlier one. A malformed last line falls through to the
        // unknown-line fault.
        if (fields[0] == "last" && fields.size() == 2 && IsStorableName(fields[1])) {
            last_ = std::string(fields[1]);
            continue;
        }
        // Accepted only in version 2 or later, only after its solved line, and only once per
        // record. In a version-1 file, a replay line counts as unknown.
        if (fields[0] == "replay" && fields.size() == 3 && fileVersion >= 2) {
            auto it = records_.find(std::string(fields[1]));
            if (it == records_.end() || !it->second.Replay.empty() || !IsStorableName(fields[2])) {
                return damaged("bad replay line", lineNumber);
            }
            it->second.Replay = std::string(fields[2]);
            continue;
        }
        if (fields[0] != "solved" || fields.size() != 5) {
            return damaged("unknown line", lineNumber);
        }
        Record record;
        if (!IsStorableName(fields[1])) {
            return damaged("bad file name", lineNumber);
        }
        // The hash must be exactly 16 lowercase hex digits, as Write prints it; blocks and steps
        // must be plain decimals.
        if (fields[2].size() != 16 ||
            !std::all_of(fields[2].begin(), fields[2].end(), IsHexDigit) ||
            !ParseNumber(fields[2], record.Hash, 16) ||
            !ParseNumber(fields[3], record.Best.Blocks) ||
            !ParseNumber(fields[4], record.Best.Steps)) {
            return damaged("bad number", lineNumber);
        }
        // Checked before adding, so at most MAX_RECORDS records are kept.
        if (records_.size() >= MAX_RECORDS) {
            return damaged("too many records", lineNumber);
        }
        if (!records_.emplace(std::string(fields[1]), record).second) {
            return damaged("file named twice", lineNumber);
        }
    }
    if (!headerSeen) {
        return damaged("empty", lineNumber);
    }
    return ReadResult::Read;
}

std::string Progress::Write() const {
    // Progress without replays stays readable by the games before them.
    const bool replays = std::any_of(records_.begin(), records_.end(), [](const auto& entry) {
        return !entry.second.Replay.empty();
    });
    std::string text = std::string(HEADER) + (replays ? "2" : "1") + "\n";
    if (!last_.empty()) {
        text += "last " + last_ + "\n";
    }
    // Each replay line follows its own solved line, which is the order Read requires.
    for (const auto& [file, record] : records_) {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, " %016llx %u %u\n",
                      static_cast<unsigned long long>(record.Hash), unsigned(record.Best.Blocks),
                      unsigned(record.Best.Steps));
        text += "solved " + file + numbers;
        if (!record.Replay.empty()) {
            text += "replay " + file + " " + record.Replay + "\n";
        }
    }
    return text;
}

bool Progress::RecordSolved(const std::string& file, std::uint64_t hash, LevelResult result,
                            const std::string& replay) {
    if (!IsStorableName(file)) {
        NRV::DebugPrint("Progress::RecordSolved Name not storable: %s", file.c_str());
        return false;
    }
    auto it = records_.find(file);
    // The same level bytes with no better result change nothing. A different hash replaces the
    // record whatever the result.
    if (it != records_.end() && it->second.Hash == hash && !result.BetterThan(it->second.Best)) {
        return false;
    }
    // The limit blocks only new files; an existing record can still be replaced at the limit.
    if (it == records_.end() && records_.size() >= MAX_RECORDS) {
        NRV::DebugPrint("Progress::RecordSolved Too many records");
        return false;
    }
    if (!replay.empty() && !IsStorableName(replay)) {
        NRV::DebugPrint("Progress::RecordSolved Replay name not storable: %s", replay.c_str());
    }
    // A bad replay name is logged above, but the record is still stored without a replay.
    // Replacing a record also drops any earlier replay unless a new one is given.
    records_[file] = Record{hash, result, IsStorableName(replay) ? replay : std::string()};
    changed_ = true;
    return true;
}

void Progress::SetLastPlayed(const std::string& file) {
    // Only a real change marks the progress for saving.
    if (file != last_ && IsStorableName(file)) {
        last_ = file;
        changed_ = true;
    }
}

LevelStatus Progress::Status(const std::string& file, std::uint64_t hash) const {
    const Record* record = Find(file);
    if (record == nullptr) {
        return LevelStatus::Unsolved;
    }
    // A record with a different hash means the level file changed after it was solved.
    return record->Hash == hash ? LevelStatus::Solved : LevelStatus::Changed;
}

const Progress::Record* Progress::Find(const std::string& file) const {
    auto it = records_.find(file);
    return it == records_.end() ? nullptr : &it->second;
}

bool Progress::LoadFile(const std::string& path) {
    Clear();
    changed_ = false;
    keepOff_ = false;
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // A missing file is not a fault: progress starts empty and the call returns true.
    if (!exists) {
        return true;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    ReadResult result = ReadResult::Damaged;
    if (error) {
        NRV::DebugPrint("Progress::LoadFile Cannot read %s", path.c_str());
    } else if (size > MAX_FILE_BYTES) {
        NRV::DebugPrint("Progress::LoadFile %s is too large", path.c_str());
    } else {
        const NRV::IO::ByteBuffer bytes = NRV::IO::LoadFileToBuffer(path);
        result = Read(std::string_view(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()));
    }
    // Any other result, a newer version included, moves the file aside as the path plus ".bad".
    if (result == ReadResult::Read) {
        return true;
    }
    const std::string aside = path + ".bad";
    std::filesystem::rename(path, aside, error);
    if (error) {
        // Saving now would overwrite the only copy.
        keepOff_ = true;
        NRV::DebugPrint("Progress::LoadFile Cannot keep %s aside: %s", path.c_str(),
                        error.message().c_str());
    } else {
        NRV::DebugPrint("Progress::LoadFile Unreadable progress kept as %s", aside.c_str());
    }
    return false;
}

bool Progress::SaveFile(const std::string& path) {
    // Nothing to save counts as success, even while saving is kept off.
    if (!changed_) {
        return true;
    }
    if (keepOff_) {
        NRV::DebugPrint("Progress::SaveFile Not overwriting the unreadable %s", path.c_str());
        return false;
    }
    const std::string text = Write();
    const NRV::IO::ByteBuffer bytes(text.data(), std::uint32_t(text.size()));
    if (!NRV::IO::SaveBufferToFileReplacing(path, bytes)) {
        NRV::DebugPrint("Progress::SaveFile Cannot write %s", path.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed save is tried again on the next call.
    changed_ = false;
    return true;
}

} // namespace TM
