#pragma once

// The application shell's event records.
//
// tXFrameEvent travels on the shell's own channel (the Framework is its
// producer, the application its listener); every kind is sent at once.
// tRenderFrameEvent is sent by the "WindowFrame" service to its handlers
// when the display size changes.

#include <cstdint>
#include <string>

namespace NRV::Gamebase {

enum XFrameEventType : std::int32_t {
    XFE_RENDERER_LOADED = 1,      // LoadRenderer finished, with or without a renderer
    XFE_SOUND_LOADED = 2,         // the sound plug-in or the null sound is in place
    XFE_INPUT_LOADED = 3,         // the input plug-in was loaded
    XFE_WINDOW_RESIZED = 4,       // resized or a move/size drag ended, renderer present
    XFE_CONSOLE_LINE = 6,         // a console line was entered; Text is the line
    XFE_QUITTING = 8,             // the program is quitting
    XFE_MUSIC_LOADED = 9,         // the music plug-in load step finished
    XFE_FULLSCREEN_TOGGLING = 10, // a full-screen toggle is about to happen
    XFE_FULLSCREEN_TOGGLED = 11,  // the toggle succeeded
};

struct tXFrameEvent {
    std::int32_t Type = 0;
    std::int32_t Param1 = 0;
    std::int32_t Param2 = 0;
    std::string Text;
};

} // namespace NRV::Gamebase

namespace NRV {

enum RenderFrameEventType : std::int32_t {
    RFE_SIZE_CHANGED = 1, // Size is the new display size
    RFE_RESIZED = 3,      // after the shell handled a window resize; Size (0, 0)
};

struct tRenderFrameEvent {
    std::int32_t Type = 0;
    struct {
        std::int32_t Width = 0;
        std::int32_t Height = 0;
    } Size;
    std::int32_t Param = 0;
};

} // namespace NRV
