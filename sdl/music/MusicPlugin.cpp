// The music plug-in's one export.

#include "sdl/music/SdlMusic.h"

extern "C" __attribute__((visibility("default"))) void* GetInterface() {
    static SdlMedia::SdlMusic music;
    return static_cast<Zandrel::XMusic*>(&music);
}
