/*
 * A path starting with '/' is returned unchanged; any other path, the empty one included, is
 * joined onto the data folder.
 */
#include "sdl/audio/MediaPath.h"

#include "platform/Folders.h"

namespace SdlMedia {

std::string ResolveMediaPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') {
        return std::string(path);
    }
    return Platform::Folders::Join(Platform::Folders::DataFolder(), path);
}

} // namespace SdlMedia
