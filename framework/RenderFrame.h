#pragma once

// The shell's "WindowFrame" service: the display settings (size in pixels,
// pixel-format code, full screen) and the channel on which size changes are
// sent to whoever handles render-frame events (the GUI displayer).

#include "core/EventHandler.h"
#include "core/Service.h"
#include "framework/FrameworkEvents.h"

#include <cstdint>

namespace NRV {

struct DisplaySettings {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Pixel-format code; 4 is 16 bits.
    std::int32_t Format = 4;
    bool Fullscreen = false;
};

class RenderFrame : public EventHandler<tRenderFrameEvent>, public Service::Service {
public:
    DisplaySettings& Display() { return display_; }
    const DisplaySettings& Display() const { return display_; }

    // Sends a render-frame event of that type and size at once.
    void SendSize(std::int32_t type, std::int32_t width, std::int32_t height);

private:
    DisplaySettings display_;
};

} // namespace NRV
