/*
 * Finds the campaign levels and the player's own levels, and decides which campaign levels may be
 * played. Scan loads "data/level1.dat", "data/level2.dat" and so on in order, hashing each file.
 * Solved turns them into one flag per level by asking the progress about each file and hash, and
 * IsOpen and FirstUnsolved work only on those flags. OwnLevels lists the "level<name>.dat" files
 * in the user's data folder that are not campaign files.
 */
#include "game/Campaign.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace TM {

namespace {

constexpr std::string_view PREFIX = "level";
constexpr std::string_view SUFFIX = ".dat";

} // namespace

std::string Campaign::FileName(int number) {
    return "data/level" + std::to_string(number) + ".dat";
}

std::vector<CampaignLevel> Campaign::Scan(const LevelFiles& files) {
    return Scan([&files](const std::string& name) { return files.Load(name); });
}

int Campaign::NumberOf(const std::string& file) {
    // Only the exact path matches: "data/level07.dat" gives 0, since FileName(7) is
    // "data/level7.dat".
    for (int number = 1; number <= MAX_LEVELS; ++number) {
        if (file == FileName(number)) {
            return number;
        }
    }
    return 0;
}

std::vector<CampaignLevel> Campaign::Scan(const Loader& load) {
    std::vector<CampaignLevel> levels;
    for (int number = 1; number <= MAX_LEVELS; ++number) {
        CampaignLevel level;
        level.File = FileName(number);
        level.Bytes = load(level.File);
        // The first empty file ends the campaign: with levels 1 to 3 and 5 present, Scan returns
        // three levels.
        if (level.Bytes.Empty()) {
            break;
        }
        // The hash goes with the file to Progress::Status in Solved.
        level.Hash = Progress::HashLevel(level.Bytes);
        levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<std::string> Campaign::OwnLevels(const LevelFiles& files,
                                             const std::vector<CampaignLevel>& campaign) {
    if (files.UserFolder().empty()) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(files.UserFolder()) / "data";
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return {};
    }
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
    // A failed step ends the listing, keeping the files found so far.
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        const std::string leaf = it->path().filename().string();
        // The length test keeps the name between prefix and suffix non-empty, so "level.dat" is
        // skipped.
        if (leaf.size() <= PREFIX.size() + SUFFIX.size() || !leaf.starts_with(PREFIX) ||
            !leaf.ends_with(SUFFIX) || !it->is_regular_file(error)) {
            continue;
        }
        const std::string name =
            leaf.substr(PREFIX.size(), leaf.size() - PREFIX.size() - SUFFIX.size());
        const std::string file = "data/" + leaf;
        // Campaign files are dropped by exact path: with three campaign levels "data/level3.dat"
        // is skipped, but "data/level9.dat" is listed as an own level.
        if (!LevelFiles::IsValidLevelName(name) ||
            std::any_of(campaign.begin(), campaign.end(),
                        [&file](const CampaignLevel& level) { return level.File == file; })) {
            continue;
        }
        // When the time cannot be read, the non-throwing call returns file_time_type::min(), which
        // sorts that file last.
        found.emplace_back(it->last_write_time(error), file);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Newest first; equal times fall back to ascending file name, so the order does not depend
        // on the folder's listing order.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> names;
    for (auto& [time, file] : found) {
        names.push_back(std::move(file));
    }
    return names;
}

bool Campaign::IsOpen(const std::vector<bool>& solved, std::size_t index) {
    if (index >= solved.size()) {
        return false;
    }
    if (solved[index]) {
        return true;
    }
    // A solved level is always open; otherwise it opens when at most OPEN_AHEAD levels before it
    // are unsolved. For solved, unsolved, unsolved, the third level has one unsolved level before
    // it.
    const auto before = std::count(solved.begin(), solved.begin() + std::ptrdiff_t(index), false);
    return std::size_t(before) <= OPEN_AHEAD;
}

std::size_t Campaign::FirstUnsolved(const std::vector<bool>& solved) {
    const auto it = std::find(solved.begin(), solved.end(), false);
    // When every level is solved, or there are none, this gives 0, the first level.
    return it == solved.end() ? 0 : std::size_t(it - solved.begin());
}

std::vector<bool> Campaign::Solved(const std::vector<CampaignLevel>& levels,
                                   const Progress& progress) {
    std::vector<bool> solved;
    solved.reserve(levels.size());
    for (const CampaignLevel& level : levels) {
        solved.push_back(progress.Status(level.File, level.Hash) == LevelStatus::Solved);
    }
    return solved;
}

} // namespace TM
