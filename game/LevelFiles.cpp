/*
 * Resolves level files to the per-user folder first and the program folder second, saves only into
 * the per-user folder, and checks names given to edited levels.
 */
#include "game/LevelFiles.h"

#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "util/FileOps.h"
#include "util/ReplaceFile.h"

#include <utility>

namespace TM {

LevelFiles::LevelFiles(std::string userFolder, std::string programFolder)
    : userFolder_(std::move(userFolder)), programFolder_(std::move(programFolder)) {}

NRV::IO::ByteBuffer LevelFiles::Load(const std::string& name) const {
    // An empty user folder is skipped, and a file there that loads as zero bytes falls through to
    // the program folder's copy.
    if (!userFolder_.empty()) {
        NRV::IO::ByteBuffer bytes =
            NRV::IO::LoadFileToBuffer(Platform::Folders::Join(userFolder_, name));
        if (bytes.Size() > 0) {
            return bytes;
        }
    }
    return NRV::IO::LoadFileToBuffer(Platform::Folders::Join(programFolder_, name));
}

bool LevelFiles::Save(const std::string& name, const NRV::IO::ByteBuffer& bytes) const {
    if (userFolder_.empty()) {
        NRV::DebugPrint("LevelFiles::Save No folder to save %s in", name.c_str());
        return false;
    }
    std::string path = Platform::Folders::Join(userFolder_, name);
    // Everything before the last '/' is the file's folder; e.g. "data/level3.dat" creates the user
    // folder's "data". A path with no slash creates no folder.
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !Platform::Folders::CreateFolder(path.substr(0, slash))) {
        NRV::DebugPrint("LevelFiles::Save Failed to create the folder of %s", path.c_str());
        return false;
    }
    if (!NRV::IO::SaveBufferToFileReplacing(path, bytes)) {
        NRV::DebugPrint("LevelFiles::Save Failed to write %s", path.c_str());
        return false;
    }
    return true;
}

bool LevelFiles::IsValidLevelName(const std::string& name) {
    // Only ASCII letters, digits, '-' and '_' pass, so '.', '/' and '\\' are all refused.
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (char c : name) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

} // namespace TM
