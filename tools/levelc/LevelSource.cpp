/*
 * Turns level source text into a LevelSource and then into level file bytes. ParseLevelSource
 * reads "key: value" header lines, allowing each key once except "unit", until a "grid:" line;
 * every later non-blank line becomes a trimmed grid row. CheckGrid then checks the rows' shape and
 * characters, and units are checked against the grid's size. CompileLevel builds the Level with
 * Testing::BuildLevel, then applies the tint and view settings. CompileLevelText runs parse,
 * compile and Level::Save in that order, and ReadTextFile supplies the text.
 */
#include "tools/levelc/LevelSource.h"

#include "game/BlockCatalogue.h"
#include "util/ByteBuffer.h"

#include <fstream>
#include <set>
#include <sstream>

namespace TM::Content {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so " ab \r" gives "ab"; a line of only
// those characters gives an empty string.
std::string Trim(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return {};
    }
    auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// Accepts only a whole decimal string inside [low, high]: "12x" fails because stoll used 2 of 3
// characters. Non-numbers and values too large for stoll throw and are turned into false.
bool ParseInt(const std::string& s, std::int64_t low, std::int64_t high, std::int64_t& out) {
    if (s.empty()) {
        return false;
    }
    std::size_t used = 0;
    try {
        out = std::stoll(s, &used, 10);
    } catch (...) {
        return false;
    }
    return used == s.size() && out >= low && out <= high;
}

std::string AtLine(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// Multi-cell blocks must be drawn whole, so the grid never asks BuildLevel to
// place a block that does not fit (it would abort).
bool CheckGrid(const std::vector<std::string>& rows, std::string& error) {
    // blocks and units together are every accepted character; a character in wide must have '-' to
    // its right, and one in tall must have '|' below it.
    static const std::string blocks = ".#~HV/\\xXpqoO=Ss-|";
    static const std::string units = "RBrbEF";
    static const std::string wide = "Hpq=";
    static const std::string tall = "VO";
    // An empty first row would make every row width zero, so it is rejected here too.
    if (rows.empty() || rows[0].empty()) {
        error = "the grid is empty";
        return false;
    }
    const std::size_t width = rows[0].size();
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::string& row = rows[y];
        // Records the cell's coordinates in error and returns false, so each check can simply
        // return its result.
        auto cell = [&](const std::string& what, std::size_t x) {
            error = "grid cell (" + std::to_string(x) + ", " + std::to_string(y) + "): " + what;
            return false;
        };
        // Rows must all match the first row's width; the fault is reported at column 0.
        if (row.size() != width) {
            return cell("row length differs from the first row", 0);
        }
        for (std::size_t x = 0; x < width; ++x) {
            char c = row[x];
            if (blocks.find(c) == std::string::npos && units.find(c) == std::string::npos) {
                return cell(std::string("unknown character '") + c + "'", x);
            }
            bool leftWide = x > 0 && wide.find(row[x - 1]) != std::string::npos;
            bool aboveTall = y > 0 && tall.find(rows[y - 1][x]) != std::string::npos;
            // Checked both ways: "H-" passes, "H." fails for the missing '-', and ".-" fails for a
            // stray '-'.
            if (leftWide != (c == '-')) {
                return cell("a two-cell block needs '-' to its right, and '-' only there", x);
            }
            if (aboveTall != (c == '|')) {
                return cell("a tall block needs '|' below it, and '|' only there", x);
            }
            // A wide block in the last column has no cell left for its '-'.
            if (x + 1 == width && wide.find(c) != std::string::npos) {
                return cell("a two-cell block in the last column", x);
            }
        }
    }
    // The '|' check above only sees rows below a tall block, so a tall block in the final row is
    // caught here.
    for (std::size_t x = 0; x < width; ++x) {
        if (tall.find(rows.back()[x]) != std::string::npos) {
            error = "a tall block in the last row";
            return false;
        }
    }
    return true;
}

// Letters map to unit types by position, since chars and types are parallel: 'b' is index 3,
// giving UnitTinSoldierBlue. Cells must lie in 0..499; the grid-size check comes later in
// ParseLevelSource.
bool ParseUnit(const std::string& value, Testing::UnitText& unit, std::string& error) {
    std::istringstream in(value);
    std::string type, x, y;
    in >> type >> x >> y;
    static const std::string chars = "RBrbEF";
    static const std::int32_t types[] = {UnitStartSoldierRed, UnitStartSoldierBlue,
                                         UnitTinSoldierRed,   UnitTinSoldierBlue,
                                         UnitExitRed,         UnitExitBlue};
    std::int64_t cx = 0, cy = 0;
    if (type.size() != 1 || chars.find(type[0]) == std::string::npos || !ParseInt(x, 0, 499, cx) ||
        !ParseInt(y, 0, 499, cy)) {
        error = "a unit is <R|B|r|b|E|F> <x> <y> [left] [count <n>] [interval <steps>]";
        return false;
    }
    unit.Type = types[chars.find(type[0])];
    unit.CellX = std::int32_t(cx);
    unit.CellY = std::int32_t(cy);
    // Optional settings come in any order; anything not given keeps the UnitText default.
    std::string word;
    while (in >> word) {
        std::int64_t n = 0;
        if (word == "left") {
            unit.FacingLeft = true;
        } else if (word == "count" && in >> word && ParseInt(word, 0, 1000, n)) {
            unit.ReleaseCount = std::int32_t(n);
        } else if (word == "interval" && in >> word && ParseInt(word, 1, 100000, n)) {
            unit.ReleaseInterval = std::int32_t(n);
        } else {
            error = "unknown unit setting '" + word + "'";
            return false;
        }
    }
    return true;
}

// Every kind starts at zero, and each whitespace-separated "name=count" pair sets one kind. A
// later pair for the same kind overwrites the earlier one.
bool ParseAllowance(const std::string& value, std::vector<std::uint32_t>& allowance,
                    std::string& error) {
    allowance.assign(BLOCK_KIND_COUNT, 0);
    std::istringstream in(value);
    std::string pair;
    while (in >> pair) {
        auto eq = pair.find('=');
        std::int64_t n = 0;
        std::int32_t kind = eq == std::string::npos ? -1 : BlockKindFromName(pair.substr(0, eq));
        // Without '=', kind is -1, so the check stops before the count is parsed.
        if (kind < 0 || !ParseInt(pair.substr(eq + 1), 0, 1000, n)) {
            error = "an allowance is <kind name>=<count>, not '" + pair + "'";
            return false;
        }
        allowance[std::size_t(kind)] = std::uint32_t(n);
    }
    return true;
}

} // namespace

bool ParseLevelSource(const std::string& text, LevelSource& out, std::string& error) {
    // Resets out first, so nothing from an earlier parse survives; kinds missing from "allow:"
    // stay at zero.
    out = LevelSource{};
    out.Text.Allowance.assign(BLOCK_KIND_COUNT, 0);
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool inGrid = false;
    std::set<std::string> seen;
    while (std::getline(in, raw)) {
        ++line;
        // Lines with CRLF endings lose the '\r' here.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        // After "grid:", every non-blank line is taken as a row, including lines that look like
        // comments or keys, so the grid must come last.
        if (inGrid) {
            if (!Trim(raw).empty()) {
                out.Text.Rows.push_back(Trim(raw));
            }
            continue;
        }
        std::string trimmed = Trim(raw);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        // With no colon, the whole line is the key and the value is empty.
        auto colon = trimmed.find(':');
        std::string key = Trim(trimmed.substr(0, colon));
        std::string value = colon == std::string::npos ? "" : Trim(trimmed.substr(colon + 1));
        // A repeated key such as a second "title:" is an error; "unit" may appear any number of
        // times.
        if (key != "unit" && !seen.insert(key).second) {
            error = AtLine(line, "'" + key + "' given twice");
            return false;
        }
        std::int64_t n = 0, m = 0;
        std::string problem;
        if (key == "grid") {
            inGrid = true;
        } else if (key == "title") {
            out.Text.Text1 = value;
        } else if (key == "hint") {
            out.Text.Text2 = value;
        } else if (key == "target") {
            // On a bad value n is still stored, but the set problem makes the function return
            // false below.
            if (!ParseInt(value, 0, 100000, n)) {
                problem = "the target is a count of soldiers";
            }
            out.Text.Target = std::uint32_t(n);
        } else if (key == "allow") {
            // ParseAllowance writes its message into problem, which is checked after the chain.
            ParseAllowance(value, out.Text.Allowance, problem);
        } else if (key == "zoom") {
            if (!ParseInt(value, 1, 1 << 20, n)) {
                problem = "the zoom is a positive number of 1024ths";
            }
            out.Zoom = std::int32_t(n);
        } else if (key == "offset") {
            std::istringstream v(value);
            std::string a, b, rest;
            v >> a >> b >> rest;
            // Exactly two integers are required; a third token fills rest and fails.
            if (!ParseInt(a, -100000, 100000, n) || !ParseInt(b, -100000, 100000, m) ||
                !rest.empty()) {
                problem = "the offset is <x> <y>";
            }
            out.OffsetX = std::int32_t(n);
            out.OffsetY = std::int32_t(m);
        } else if (key == "color") {
            std::size_t used = 0;
            try {
                out.BlockColor = std::uint32_t(std::stoul(value, &used, 16));
            } catch (...) {
                used = 0;
            }
            // An empty or non-hex value makes stoul throw, which leaves used at 0; trailing junk
            // leaves used short of the value's size.
            if (used == 0 || used != value.size()) {
                problem = "the colour is AARRGGBB in hexadecimal";
            }
        } else if (key == "walkthrough" && colon == std::string::npos) {
            out.Walkthrough = true;
        } else if (key == "unit") {
            Testing::UnitText unit;
            // A unit is appended only when it parses; otherwise ParseUnit has set problem.
            if (ParseUnit(value, unit, problem)) {
                out.Text.Units.push_back(unit);
            }
        } else {
            problem = "unknown key '" + key + "'";
        }
        if (!problem.empty()) {
            error = AtLine(line, problem);
            return false;
        }
    }
    if (!inGrid) {
        error = "no 'grid:' line";
        return false;
    }
    if (!CheckGrid(out.Text.Rows, error)) {
        return false;
    }
    // CheckGrid has ensured that Rows[0] exists and that every row is this wide.
    auto width = std::int32_t(out.Text.Rows[0].size());
    auto height = std::int32_t(out.Text.Rows.size());
    for (const Testing::UnitText& unit : out.Text.Units) {
        // ParseUnit already rejects negative cells, so only the upper bounds need checking here.
        if (unit.CellX >= width || unit.CellY >= height) {
            error = "a unit outside the grid";
            return false;
        }
    }
    return true;
}

// BuildLevel runs first, then every block tile still untinted takes the source's colour. Zoom is
// kept both as fixed 1024ths and as a float, so 2048 becomes 2.0.
void CompileLevel(const LevelSource& source, Level& level, IGameAssets* assets) {
    Testing::BuildLevel(level, source.Text, assets);
    for (std::int32_t y = 0; y < level.Height; ++y) {
        for (std::int32_t x = 0; x < level.Width; ++x) {
            Tile& tile = level.GetTile(x, y);
            if (tile.BlockKind != 0 && tile.Color == UNTINTED_COLOR) {
                tile.Color = source.BlockColor;
            }
        }
    }
    level.ZoomFixed = source.Zoom;
    level.Zoom = float(source.Zoom) / float(Level::ZOOM_ONE);
    level.Offset = PointF{float(source.OffsetX), float(source.OffsetY)};
}

bool CompileLevelText(const std::string& text, std::vector<std::uint8_t>& bytes,
                      std::string& error) {
    LevelSource source;
    // Parse errors are passed back unchanged in error.
    if (!ParseLevelSource(text, source, error)) {
        return false;
    }
    Level level;
    // No assets are needed here because only the file bytes are produced.
    CompileLevel(source, level);
    NRV::IO::ByteBuffer buffer = level.Save();
    bytes.assign(buffer.Data(), buffer.Data() + buffer.Size());
    return true;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    // Opened as binary so the text arrives byte for byte; ParseLevelSource strips any '\r' itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream all;
    all << file.rdbuf();
    text = all.str();
    return true;
}

} // namespace TM::Content
