/*
 * Replays scripted input as window messages, keeping its own key, modifier, button and mouse state
 * apart from real input. The constructor orders the events by frame, and each Deliver call injects
 * the events due up to its frame and advances next_ past them. Inject dispatches on the action to
 * Button, Key and Pad, which update the held state before posting. As a result, the MK_ flags and
 * key bits describe the state after the event. A virtual controller is created on the first pad
 * event and dropped on detach.
 */
#include "platform/ScriptInjector.h"

#include "platform/MessageQueue.h"
#include "platform/Window.h"

#include <algorithm>

namespace Platform {

namespace {

// Right Shift shares its virtual-key code with left Shift.
constexpr int RIGHT_SHIFT_SCAN = 0x36;

} // namespace

ScriptInjector::ScriptInjector(std::vector<ScriptEvent> events) : events_(std::move(events)) {
    // The sort is stable, so events of one frame keep their script order, such as a KeyDown before
    // its KeyUp; Deliver relies on the sort to stop at the first later frame.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

ScriptInjector::~ScriptInjector() = default;

void ScriptInjector::Pad(const ScriptEvent& event) {
    if (event.action == ScriptAction::PadDetach) {
        // Unplugs the controller; a later pad event plugs in a fresh one.
        pad_.reset();
        return;
    }
    if (pad_ == nullptr) {
        pad_ = std::make_unique<VirtualController>("Script Controller");
    }
    if (event.action == ScriptAction::PadButton) {
        // Any nonzero value presses the button; axis values are converted to 16 bits.
        pad_->SetButton(PadButton(event.padControl), event.padValue != 0);
    } else {
        pad_->SetAxis(PadAxis(event.padControl), std::int16_t(event.padValue));
    }
}

std::size_t ScriptInjector::Deliver(std::uint32_t frame, WindowHandle window) {
    std::size_t count = 0;
    // Stops at the first event of a later frame and leaves it for a later call; a frame number
    // below the last one delivers nothing.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        Inject(events_[next_], window);
        ++next_;
        ++count;
    }
    return count;
}

std::uint32_t ScriptInjector::MouseFlags() const {
    // Left and right Shift, or left and right Control, set the same flag.
    return buttons_ | (leftShift_ || rightShift_ ? MK_SHIFT : 0) | (ControlHeld() ? MK_CONTROL : 0);
}

void ScriptInjector::Inject(const ScriptEvent& event, WindowHandle window) {
    // A position on any event updates the remembered mouse, so later wheel and button messages use
    // it.
    if (event.action == ScriptAction::Move || event.hasPosition) {
        mouse_ = Point{event.x, event.y};
    }
    switch (event.action) {
    case ScriptAction::Move: {
        // With no window, the empty rectangle contains no point, so only WM_MOUSEMOVE is posted.
        Rect client = window != nullptr ? window->ClientRect() : Rect{};
        if (mouse_.x >= client.left && mouse_.x < client.right && mouse_.y >= client.top &&
            mouse_.y < client.bottom) {
            MessageQueue::Post(window, WM_SETCURSOR, WParam(window),
                               MakeLParam(int(HTCLIENT), int(WM_MOUSEMOVE)));
        }
        MessageQueue::Post(window, WM_MOUSEMOVE, MouseFlags(), MakeLParam(mouse_.x, mouse_.y));
        break;
    }
    case ScriptAction::ButtonDown:
    case ScriptAction::ButtonUp:
        Button(event.button, event.action == ScriptAction::ButtonDown, window);
        break;
    case ScriptAction::Wheel: {
        // Clamping keeps notches times WHEEL_DELTA within the signed 16-bit high word of wParam; a
        // script asking for more than MAX_NOTCHES gets MAX_NOTCHES.
        int notches =
            std::clamp(event.notches, -InputScript::MAX_NOTCHES, InputScript::MAX_NOTCHES);
        WParam w = WParam(MouseFlags()) |
                   (WParam(std::uint16_t(std::int16_t(notches * WHEEL_DELTA))) << 16);
        MessageQueue::Post(window, WM_MOUSEWHEEL, w, MakeLParam(mouse_.x, mouse_.y));
        break;
    }
    case ScriptAction::KeyDown:
        Key(event.key, true, window);
        break;
    case ScriptAction::KeyUp:
        Key(event.key, false, window);
        break;
    case ScriptAction::Key:
        Key(event.key, true, window);
        Key(event.key, false, window);
        break;
    case ScriptAction::Text: {
        // Alt together with Control stays WM_CHAR, matching the key messages' Control exception.
        const std::uint32_t kind = AltHeld() && !ControlHeld() ? WM_SYSCHAR : WM_CHAR;
        for (char c : event.text) {
            // An lParam of 1 is a repeat count of one.
            MessageQueue::Post(window, kind, WParam(static_cast<unsigned char>(c)), 1);
        }
        break;
    }
    case ScriptAction::FocusOut:
    case ScriptAction::FocusIn:
        // As the platform window tells of a focus change.
        MessageQueue::Post(window, WM_ACTIVATE,
                           event.action == ScriptAction::FocusIn ? WA_ACTIVE : WA_INACTIVE, 0);
        break;
    case ScriptAction::PadButton:
    case ScriptAction::PadAxis:
    case ScriptAction::PadDetach:
        Pad(event);
        break;
    }
}

void ScriptInjector::Button(ScriptButton button, bool down, WindowHandle window) {
    // Anything but Right or Middle counts as the left button.
    std::uint32_t flag = MK_LBUTTON;
    std::uint32_t downMessage = WM_LBUTTONDOWN;
    if (button == ScriptButton::Right) {
        flag = MK_RBUTTON;
        downMessage = WM_RBUTTONDOWN;
    } else if (button == ScriptButton::Middle) {
        flag = MK_MBUTTON;
        downMessage = WM_MBUTTONDOWN;
    }
    if (down) {
        buttons_ |= flag;
    } else {
        buttons_ &= ~flag;
    }
    // downMessage + 1 is the matching up message; buttons_ was changed first, so an up no longer
    // lists its own button in the flags.
    MessageQueue::Post(window, down ? downMessage : downMessage + 1, MouseFlags(),
                       MakeLParam(mouse_.x, mouse_.y));
}

void ScriptInjector::Key(const KeyCodes& key, bool down, WindowHandle window) {
    // Captured before the modifiers change, so releasing Alt itself is still a system key. Alt
    // down posts WM_SYSKEYDOWN with the context bit, and Alt up, with altBefore true, posts
    // WM_SYSKEYUP without it.
    const bool altBefore = AltHeld();
    const KeyId id{key.virtualKey, key.scanCode, key.extended};
    // A key pressed again while the set still holds it is an auto-repeat and gets the
    // previous-state bit.
    const bool repeat = down && held_.count(id) != 0;
    if (down) {
        held_.insert(id);
    } else {
        held_.erase(id);
    }
    // Shift sides are told apart by scan code; Control and Alt sides are told apart by the
    // extended flag.
    if (key.virtualKey == VK_SHIFT) {
        (key.scanCode == RIGHT_SHIFT_SCAN ? rightShift_ : leftShift_) = down;
    } else if (key.virtualKey == VK_CONTROL) {
        (key.extended ? rightControl_ : leftControl_) = down;
    } else if (key.virtualKey == VK_MENU) {
        (key.extended ? rightAlt_ : leftAlt_) = down;
    }
    const bool altContext = (altBefore || key.virtualKey == VK_MENU) && !ControlHeld();
    const bool system = altContext || key.virtualKey == VK_F10;
    // The low word is a repeat count of one, and bits 16 to 23 hold the scan code.
    LParam l = 1 | (LParam(key.scanCode & 0xFF) << 16);
    if (key.extended) {
        l |= KEY_EXTENDED_BIT;
    }
    if (altContext && (down || key.virtualKey != VK_MENU)) {
        l |= KEY_CONTEXT_BIT;
    }
    if (!down) {
        l |= KEY_PREVIOUS_STATE_BIT | KEY_TRANSITION_BIT;
    } else if (repeat) {
        l |= KEY_PREVIOUS_STATE_BIT;
    }
    const std::uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    MessageQueue::Post(window, message, key.virtualKey, l);
    if (down && !system && ControlHeld() && key.virtualKey >= 'A' && key.virtualKey <= 'Z') {
        // Control plus a letter maps to the control characters 1 to 26; Control+C, for example,
        // gives 3. The mask keeps the repeat count and scan code and drops the flag bits above
        // them.
        MessageQueue::Post(window, WM_CHAR, WParam(key.virtualKey - 'A' + 1), l & 0xFFFFFF);
    }
}

} // namespace Platform
