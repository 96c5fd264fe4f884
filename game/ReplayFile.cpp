/*
 * Reads and writes the replay text form. Parse walks the text one line at a time: it cuts off a
 * '\r', trims blanks, skips comment and blank lines, and hands each remaining line to ReadLine.
 * ReadLine splits the line into fields and either fills a header field of the replay or appends
 * one action. Across lines ReadLine shares two flags with Parse: whether an action was seen, which
 * closes the header, and whether a go was read, which decides the go Parse adds at the end. Load
 * checks the file's size before reading it into Parse, and Save writes Write's text through a
 * replacing file write.
 */
#include "game/ReplayFile.h"

#include "game/BlockCatalogue.h"
#include "platform/DebugOutput.h"
#include "util/ByteBuffer.h"
#include "util/FileOps.h"
#include "util/ReplaceFile.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace TM {

namespace {

// Write starts every text with this; Parse skips it like any other line starting with '#'.
constexpr std::string_view FIRST_LINE = "# Tinmarch replay";

// Blanks and tabs are the only separators, so a '\r' inside a line stays part of its field.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Up to MAX_FIELDS fields of a line; count says how many there were, which
// may be more than fit (the line is then wrong for every form).
struct Fields {
    // The longest form, a placement, has six fields. Every count check refuses more than six, so
    // fields past the seventh need no storage.
    static constexpr std::size_t MAX_FIELDS = 7;
    std::array<std::string_view, MAX_FIELDS> Field;
    std::size_t Count = 0;
};

// Runs of blanks count as one separator: "12  place ramp 0 3 4" gives Count 6 and those six
// fields. A nine-field line gives Count 9 with only the first seven stored.
Fields Split(std::string_view line) {
    Fields fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
        if (at == line.size()) {
            break;
        }
        const std::size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) {
            ++at;
        }
        if (fields.Count < Fields::MAX_FIELDS) {
            fields.Field[fields.Count] = line.substr(start, at - start);
        }
        ++fields.Count;
    }
    return fields;
}

// Plain digits only: no sign, no blanks.
template <typename T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
    // from_chars itself accepts a leading '-' for signed types, so signs are refused here. An
    // out-of-range value returns result_out_of_range and fails. Trailing text such as "12x" fails
    // because end stops before the 'x'.
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseCell(std::string_view x, std::string_view y, ReplayAction& action) {
    // Both coordinates must be plain decimal numbers that fit in int32: "3" and "4" give cell (3,
    // 4).
    return ParseNumber(x, action.X) && ParseNumber(y, action.Y) && action.X >= 0 && action.Y >= 0;
}

// Reads kind name, variant, x and y from four fields starting at first; callers check the field
// count beforehand. Kind 0 is refused, and the kind with its variant must exist in the standard
// catalogue, so a known name with an unknown variant fails.
bool ParseBlock(const Fields& fields, std::size_t first, ReplayAction& action) {
    action.What = ReplayAction::Type::Place;
    action.Kind = ReplayFile::KindFromName(fields.Field[first]);
    return action.Kind > 0 && ParseNumber(fields.Field[first + 1], action.Variant) &&
           BlockCatalogue::Standard().Find(action.Kind, action.Variant) != nullptr &&
           ParseCell(fields.Field[first + 2], fields.Field[first + 3], action);
}

// The value of a text header line: no control characters, no blanks
// around it (they are not kept).
bool IsHeaderText(std::string_view value) {
    // " v1" or a 201-character name fails. A tab is below 0x20, so a tab inside the value fails
    // too.
    if (value.empty() || value.size() > ReplayFile::MAX_TEXT_LENGTH || IsBlank(value.front()) ||
        IsBlank(value.back())) {
        return false;
    }
    for (char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// On failure out is left as it was.
bool ParseText(std::string_view value, std::string& out) {
    if (!IsHeaderText(value)) {
        return false;
    }
    out = std::string(value);
    return true;
}

// What is wrong with one line, or null when it was read into replay.
const char* ReadLine(std::string_view line, Replay& replay, bool& seenAction, bool& seenGo) {
    const Fields fields = Split(line);
    // The line arrives trimmed and non-empty, so the first field is always set.
    const std::string_view first = fields.Field[0];
    if (first == "level" || first == "hash" || first == "version") {
        if (seenAction) {
            return "a header line after the first action";
        }
        // The value is the rest of the line after the keyword, not the second field, so inner
        // blanks stay: "level my level" gives "my level".
        const std::string_view value = Trim(line.substr(first.size()));
        if (first == "level") {
            if (!replay.LevelName.empty()) {
                return "a second level line";
            }
            return ParseText(value, replay.LevelName) ? nullptr : "not a level name";
        }
        if (first == "version") {
            // Version holds text only after an earlier version line succeeded, because Parse
            // starts from an empty replay.
            if (IsHeaderText(replay.Version)) {
                return "a second version line";
            }
            return ParseText(value, replay.Version) ? nullptr : "not a version";
        }
        if (replay.LevelHash) {
            return "a second hash line";
        }
        std::uint64_t hash = 0;
        // Count 2 keeps blanks out of the value. Exactly 16 characters are read in base 16, so a
        // short hash such as "ff" is refused, not padded.
        if (fields.Count != 2 || value.size() != 16 || !ParseNumber(value, hash, 16)) {
            return "a hash is 16 hexadecimal digits";
        }
        replay.LevelHash = hash;
        return nullptr;
    }
    ReplayAction action;
    // A four-field line whose first field names a kind is the older solution line. Its step stays
    // 0 from the default action.
    if (fields.Count == 4 && ReplayFile::KindFromName(first) >= 0) {
        if (!ParseBlock(fields, 0, action)) {
            return "a solution line is <kind name> <variant> <x> <y>";
        }
    } else {
        if (!ParseNumber(first, action.Step)) {
            return "an action starts with its step";
        }
        // A line of one field gives an empty what, which ends at the last error.
        const std::string_view what = fields.Count > 1 ? fields.Field[1] : std::string_view();
        if (what == "place") {
            if (fields.Count != 6 || !ParseBlock(fields, 2, action)) {
                return "a placement is <step> place <kind name> <variant> <x> <y>";
            }
        } else if (what == "take") {
            action.What = ReplayAction::Type::Take;
            if (fields.Count != 4 || !ParseCell(fields.Field[2], fields.Field[3], action)) {
                return "taking back is <step> take <x> <y>";
            }
        } else if (what == "go" || what == "stop") {
            action.What = what == "go" ? ReplayAction::Type::Go : ReplayAction::Type::Stop;
            if (fields.Count != 2) {
                return "go and stop take nothing after them";
            }
            // Only go counts: a replay with stops but no go still gets the go that Parse appends.
            seenGo = seenGo || action.What == ReplayAction::Type::Go;
        } else {
            return "an action is place, take, go or stop";
        }
    }
    // This also holds for solution lines: a step-0 solution line after an action at step 5 is
    // refused.
    if (!replay.Actions.empty() && action.Step < replay.Actions.back().Step) {
        return "a step before the one of the line above";
    }
    seenAction = true;
    replay.Actions.push_back(action);
    return nullptr;
}

} // namespace

const char* ReplayFile::KindName(std::int32_t kind) {
    return kind != BlockEmpty ? BlockKindName(kind) : nullptr;
}

std::int32_t ReplayFile::KindFromName(std::string_view name) {
    const std::int32_t kind = BlockKindFromName(name);
    return kind != BlockEmpty ? kind : -1;
}

bool ReplayFile::Parse(std::string_view text, const std::string& name, Replay& out,
                       std::string& error) {
    // Emptied first so that content already in out never mixes into the result.
    out = Replay();
    auto damaged = [&](std::size_t line, const char* why) {
        out = Replay();
        error = name + ":" + std::to_string(line) + ": " + why;
        NRV::DebugPrint("ReplayFile::Parse %s", error.c_str());
        return false;
    };
    if (text.size() > MAX_FILE_BYTES) {
        return damaged(0, "too large for a replay");
    }
    bool seenAction = false;
    bool seenGo = false;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        // A last line without '\n' is read whole: npos makes substr take the rest and the removal
        // empty the text. Skipped lines are counted too, so error numbers match the file's lines.
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = Trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (const char* why = ReadLine(line, out, seenAction, seenGo)) {
            return damaged(lineNumber, why);
        }
    }
    // Actions "0 place ..." and "40 take ..." without a go gain a go at step 40. An empty replay
    // gains a go at step 0.
    if (!seenGo) {
        out.Actions.push_back(ReplayAction::Go(out.Actions.empty() ? 0 : out.Actions.back().Step));
    }
    return true;
}

bool ReplayFile::Load(const std::string& path, Replay& out, std::string& error) {
    out = Replay();
    std::error_code failure;
    // The size is checked before any byte is read, so an oversized file is refused without loading
    // it.
    const std::uintmax_t size = std::filesystem::file_size(path, failure);
    if (failure) {
        error = path + ": cannot be read";
    } else if (size > MAX_FILE_BYTES) {
        error = path + ": too large for a replay";
    } else {
        const NRV::IO::ByteBuffer bytes = NRV::IO::LoadFileToBuffer(path);
        // A buffer whose size differs from the measured size counts as a failed read, including
        // when the file changed in between.
        if (bytes.Size() == size) {
            return Parse(
                std::string_view(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()), path,
                out, error);
        }
        error = path + ": cannot be read";
    }
    NRV::DebugPrint("ReplayFile::Load %s", error.c_str());
    return false;
}

std::string ReplayFile::Write(const Replay& replay) {
    std::string text(FIRST_LINE);
    text += '\n';
    // A text that would not read back (a line end in a name) is left out.
    if (IsHeaderText(replay.LevelName)) {
        text += "level " + replay.LevelName + "\n";
    }
    if (replay.LevelHash) {
        // Sixteen zero-padded lowercase digits plus the terminator fill the 17 bytes, the exact
        // length Parse requires.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016" PRIx64, *replay.LevelHash);
        text += "hash ";
        text += hash;
        text += '\n';
    }
    if (IsHeaderText(replay.Version)) {
        text += "version " + replay.Version + "\n";
    }
    // Each action is one line with its step first. Solution lines are never written, so a solution
    // read and written again comes back as step-0 placements followed by the go Parse added.
    for (const ReplayAction& action : replay.Actions) {
        text += std::to_string(action.Step);
        switch (action.What) {
        case ReplayAction::Type::Place: {
            const char* kind = KindName(action.Kind);
            text += " place ";
            // A kind without a name is written as "?".
            text += kind != nullptr ? kind : "?";
            text += " " + std::to_string(action.Variant) + " " + std::to_string(action.X) + " " +
                    std::to_string(action.Y);
            break;
        }
        case ReplayAction::Type::Take:
            text += " take " + std::to_string(action.X) + " " + std::to_string(action.Y);
            break;
        case ReplayAction::Type::Go:
            text += " go";
            break;
        case ReplayAction::Type::Stop:
            text += " stop";
            break;
        }
        text += '\n';
    }
    return text;
}

bool ReplayFile::Save(const std::string& path, const Replay& replay) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code failure;
    // An empty parent means a bare file name, where no folder needs creating. A failed creation
    // leaves failure set, and the check below then skips the write.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, failure);
    }
    const std::string text = Write(replay);
    if (failure || !NRV::IO::SaveBufferToFileReplacing(
                       path, NRV::IO::ByteBuffer(text.data(), std::uint32_t(text.size())))) {
        NRV::DebugPrint("ReplayFile::Save Cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace TM
