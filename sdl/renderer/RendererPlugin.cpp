// The renderer plug-in's one export.

#include "sdl/renderer/SdlRenderer.h"

extern "C" __attribute__((visibility("default"))) void* GetInterface() {
    static SdlRender::SdlRenderer renderer;
    return static_cast<Zandrel::XRenderer*>(&renderer);
}
