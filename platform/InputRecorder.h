#pragma once

// Writes the input a person gives the program as an input script (format in
// InputScript.h), so that replaying the recording gives the program the
// same messages in the same frame passes.
//
// The owner shows the recorder every message the window receives, with the
// number of the frame pass in which it arrives (Observe). Recorded are mouse
// moves, button and wheel messages (always with their position), key-down
// and key-up messages (the WM_SYS variants alike; the Alt state comes back
// from the recorded Alt key) and typed characters; consecutive characters of
// one frame make one text line. Control characters are not recorded: the
// message queue's Translate makes them from the key messages again on
// replay. Everything else (painting, activation, WM_SETCURSOR, ...) is the
// program's own business and left out.
//
// Lines go to the writer as they are complete, without line feeds; typed
// text is held until something else is recorded, the frame changes, or
// Flush. Frame 0 (before the first pass) is written as frame 1.
//
// Replaying reproduces a session only if the program's time runs the same
// way: record with a fixed step per frame as well.

#include "platform/InputScript.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class InputRecorder {
public:
    using Writer = std::function<void(std::string_view line)>;

    explicit InputRecorder(Writer writer);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void Observe(std::uint32_t frame, const Message& message);
    void Flush();

private:
    void Write(const ScriptEvent& event);

    Writer writer_;
    ScriptEvent pendingText_;
};

} // namespace Platform
