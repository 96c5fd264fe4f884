/*
 * Names replay files and moves replays between memory and one folder. Save builds a name from the
 * level and the time, adds a counter until no file of that name exists, checks the result with
 * IsReplayName and writes it through ReplayFile. Load checks the name the same way before reading.
 * Both touch only a plain name joined onto folder_, and both fail when folder_ is empty.
 */
#include "game/ReplayStore.h"

#include "game/Progress.h"
#include "game/ReplayFile.h"
#include "platform/DebugOutput.h"

#include <filesystem>
#include <system_error>

namespace TM {

namespace {

// More than anyone solves one level in one second.
constexpr int MAX_SAME_SECOND = 100;

} // namespace

ReplayStore::ReplayStore(std::string folder) : folder_(std::move(folder)) {}

std::string ReplayStore::NameFor(const std::string& levelName, std::time_t when) {
    std::tm local{};
    // The placeholder stays when localtime_r fails, so the name keeps the same shape with zero
    // digits.
    char stamp[32] = "0000-00-00_00-00-00";
    if (localtime_r(&when, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    }
    return levelName + "_" + stamp + EXTENSION;
}

bool ReplayStore::IsReplayName(const std::string& name) {
    return Progress::IsStorableName(name) && name.ends_with(EXTENSION) &&
           name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           !name.starts_with(".");
}

std::string ReplayStore::Save(const Replay& replay, std::time_t when) const {
    if (folder_.empty()) {
        return {};
    }
    const std::string base = NameFor(replay.LevelName, when);
    std::string name = base;
    std::error_code error;
    // The first candidate is the bare base. Each existing file replaces it with the base, minus
    // its extension, plus "_n" with n counting from 2: "level7_..._16-20-03.replay" is followed by
    // "level7_..._16-20-03_2.replay". An error from exists counts as "not there" and ends the
    // loop.
    for (int n = 2; std::filesystem::exists(std::filesystem::path(folder_) / name, error); ++n) {
        // Candidates are the base and "_2" to "_100"; if all of them exist, nothing is written.
        if (n > MAX_SAME_SECOND) {
            NRV::DebugPrint("ReplayStore::Save Too many replays named %s", base.c_str());
            return {};
        }
        name = base.substr(0, base.size() - std::string_view(EXTENSION).size()) + "_" +
               std::to_string(n) + EXTENSION;
    }
    // Checked after the suffix is added, because the level name comes from the replay and may hold
    // characters a stored name must not have.
    if (!IsReplayName(name)) {
        NRV::DebugPrint("ReplayStore::Save Not a replay name: %s", name.c_str());
        return {};
    }
    if (!ReplayFile::Save((std::filesystem::path(folder_) / name).string(), replay)) {
        return {};
    }
    return name;
}

bool ReplayStore::Load(const std::string& name, Replay& out) const {
    // Cleared first, so every failure leaves an empty replay in out.
    out = Replay();
    if (folder_.empty() || !IsReplayName(name)) {
        NRV::DebugPrint("ReplayStore::Load Not a replay name: %s", name.c_str());
        return false;
    }
    std::string error;
    // Only the success flag is returned; ReplayFile's error text is dropped here.
    return ReplayFile::Load((std::filesystem::path(folder_) / name).string(), out, error);
}

} // namespace TM
