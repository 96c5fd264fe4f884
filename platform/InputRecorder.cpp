/*
 * Turns window messages into input-script lines and hands each line to the writer as soon as it is
 * complete. Mouse, wheel and key messages become one line each. Printable characters gather in
 * pendingText_ until a different event, a new frame, Flush or destruction writes them as one text
 * line.
 */
#include "platform/InputRecorder.h"

namespace Platform {

InputRecorder::InputRecorder(Writer writer) : writer_(std::move(writer)) {
    // pendingText_ is reused for every text line, so its action is set once here.
    pendingText_.action = ScriptAction::Text;
}

InputRecorder::~InputRecorder() {
    Flush();
}

void InputRecorder::Flush() {
    // The text is cleared even with no writer, so it never piles up.
    if (!pendingText_.text.empty()) {
        if (writer_) {
            writer_(InputScript::Format(pendingText_));
        }
        pendingText_.text.clear();
    }
}

void InputRecorder::Write(const ScriptEvent& event) {
    // Pending text goes out first, so lines keep the order the messages came in.
    Flush();
    if (writer_) {
        writer_(InputScript::Format(event));
    }
}

void InputRecorder::Observe(std::uint32_t frame, const Message& message) {
    ScriptEvent event;
    event.frame = frame != 0 ? frame : 1;
    // Text from an earlier frame is written before anything of this frame.
    if (event.frame != pendingText_.frame) {
        Flush();
    }
    const int x = XFromLParam(message.lParam);
    const int y = YFromLParam(message.lParam);
    auto button = [&](ScriptAction action, ScriptButton which) {
        event.action = action;
        event.button = which;
        event.hasPosition = true;
        event.x = x;
        event.y = y;
        Write(event);
    };
    auto key = [&](ScriptAction action) {
        event.action = action;
        event.key = KeyCodes{std::uint32_t(message.wParam), ScanCodeFromLParam(message.lParam),
                             IsExtendedKey(message.lParam)};
        Write(event);
    };
    switch (message.message) {
    case WM_MOUSEMOVE:
        event.action = ScriptAction::Move;
        event.hasPosition = true;
        event.x = x;
        event.y = y;
        Write(event);
        break;
    case WM_LBUTTONDOWN:
        button(ScriptAction::ButtonDown, ScriptButton::Left);
        break;
    case WM_LBUTTONUP:
        button(ScriptAction::ButtonUp, ScriptButton::Left);
        break;
    case WM_RBUTTONDOWN:
        button(ScriptAction::ButtonDown, ScriptButton::Right);
        break;
    case WM_RBUTTONUP:
        button(ScriptAction::ButtonUp, ScriptButton::Right);
        break;
    case WM_MBUTTONDOWN:
        button(ScriptAction::ButtonDown, ScriptButton::Middle);
        break;
    case WM_MBUTTONUP:
        button(ScriptAction::ButtonUp, ScriptButton::Middle);
        break;
    case WM_MOUSEWHEEL: {
        // Whole notches; the platform only makes multiples of WHEEL_DELTA.
        int notches = std::int16_t(HiWord(message.wParam)) / WHEEL_DELTA;
        if (notches != 0) {
            event.action = ScriptAction::Wheel;
            event.notches = notches;
            event.hasPosition = true;
            event.x = x;
            event.y = y;
            Write(event);
        }
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A key code of zero or above 0xFF is not recorded.
        if (message.wParam != 0 && message.wParam <= 0xFF) {
            key(ScriptAction::KeyDown);
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (message.wParam != 0 && message.wParam <= 0xFF) {
            key(ScriptAction::KeyUp);
        }
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        // Only codes 32 to 255 other than 127 are kept, so control characters never enter the
        // text.
        if (message.wParam >= 32 && message.wParam <= 0xFF && message.wParam != 127) {
            pendingText_.frame = event.frame;
            pendingText_.text += char(message.wParam);
        }
        break;
    default:
        break;
    }
}

} // namespace Platform
