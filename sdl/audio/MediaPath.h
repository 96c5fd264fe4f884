#pragma once

// Where the media plug-ins look for a file the game names. The game passes
// paths relative to the program's data folder (Platform::Folders::DataFolder:
// "sounds/title.mid.ogg"), written
// with either separator; absolute paths are taken as they are.

#include "sdl/audio/AudioApi.h"

#include <string>
#include <string_view>

namespace SdlMedia {

TINMARCH_AUDIO_API std::string ResolveMediaPath(std::string_view path);

} // namespace SdlMedia
