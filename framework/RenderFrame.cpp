/*
 * Packs a type and a size into a render-frame event and sends it through the event-handler base.
 */
#include "framework/RenderFrame.h"

namespace NRV {

void RenderFrame::SendSize(std::int32_t type, std::int32_t width, std::int32_t height) {
    tRenderFrameEvent event;
    event.Type = type;
    event.Size.Width = width;
    event.Size.Height = height;
    SendEvent(event);
}

} // namespace NRV
