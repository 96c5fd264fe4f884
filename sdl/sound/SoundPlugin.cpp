// The sound plug-in's one export.

#include "sdl/sound/SdlSound.h"

extern "C" __attribute__((visibility("default"))) void* GetInterface() {
    static SdlMedia::SdlSound sound;
    return static_cast<Zandrel::XSound*>(&sound);
}
