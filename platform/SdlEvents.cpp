// SDL events to window messages (see MessageQueue.h for what becomes what).

#include "platform/CodePage1252.h"
#include "platform/KeyTranslation.h"
#include "platform/MessageQueue.h"
#include "platform/SdlWindow.h"

#include <algorithm>
#include <string>

namespace Platform {

namespace {

// What the translated events said so far: modifier keys held and mouse
// buttons held. Kept from the events themselves rather than asked of SDL, so
// the messages follow the event order (and pushed events behave like real
// ones).
struct InputState {
    bool leftShift = false;
    bool rightShift = false;
    bool leftControl = false;
    bool rightControl = false;
    bool leftAlt = false;
    bool rightAlt = false;
    std::uint32_t buttons = 0; // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
    Point lastMouse;
};

// One state serves every window; only these translations change it, and ResetSdlInputState clears
// it.
InputState input;

bool ShiftHeld() {
    return input.leftShift || input.rightShift;
}
bool ControlHeld() {
    return input.leftControl || input.rightControl;
}
bool AltHeld() {
    return input.leftAlt || input.rightAlt;
}

std::uint32_t MouseFlags() {
    return input.buttons | (ShiftHeld() ? MK_SHIFT : 0) | (ControlHeld() ? MK_CONTROL : 0);
}

// Events with no window id, or for a window the layer does not know, go to the main window; the
// result is null when there is none either.
Window* Target(std::uint32_t windowId) {
    Window* w = windowId != 0 ? WindowFromSdlId(windowId) : nullptr;
    return w != nullptr ? w : Window::Main();
}

void TrackModifier(SDL_Scancode scancode, bool down) {
    // Only the six side-specific modifier scancodes change state; every other key is ignored here.
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
        input.leftShift = down;
        break;
    case SDL_SCANCODE_RSHIFT:
        input.rightShift = down;
        break;
    case SDL_SCANCODE_LCTRL:
        input.leftControl = down;
        break;
    case SDL_SCANCODE_RCTRL:
        input.rightControl = down;
        break;
    case SDL_SCANCODE_LALT:
        input.leftAlt = down;
        break;
    case SDL_SCANCODE_RALT:
        input.rightAlt = down;
        break;
    default:
        break;
    }
}

void Key(const SDL_KeyboardEvent& key) {
    Window* window = Target(key.windowID);
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Scancode scancode = key.keysym.scancode;
    // Read before TrackModifier so that Alt's own release still counts as a system key and posts
    // WM_SYSKEYUP, with the context bit left off.
    const bool altBefore = AltHeld();
    TrackModifier(scancode, down);
    // Only first presses are latched, not auto-repeats, and this happens before the window check
    // so a press with no window to receive it still reaches the device layer.
    if (down && key.repeat == 0) {
        LatchKeyPress(scancode);
    }
    if (window == nullptr) {
        return;
    }
    // A virtual key of 0 means the scancode has no mapping and posts nothing, although its
    // modifier and latch state were already recorded above.
    KeyCodes codes = TranslateScancode(scancode, (key.keysym.mod & KMOD_NUM) != 0);
    if (codes.virtualKey == 0) {
        return;
    }
    // Windows: keys pressed with Alt (not AltGr, which holds Control too),
    // Alt itself and F10 are system keys.
    const bool altContext = (altBefore || codes.virtualKey == VK_MENU) && !ControlHeld();
    const bool system = altContext || codes.virtualKey == VK_F10;
    // A repeat count of one goes in the low word and the scan code in bits 16 to 23.
    LParam l = 1 | (LParam(codes.scanCode & 0xFF) << 16);
    if (codes.extended) {
        l |= KEY_EXTENDED_BIT;
    }
    if (altContext && (down || codes.virtualKey != VK_MENU)) {
        l |= KEY_CONTEXT_BIT;
    }
    if (!down) {
        l |= KEY_PREVIOUS_STATE_BIT | KEY_TRANSITION_BIT;
    } else if (key.repeat != 0) {
        l |= KEY_PREVIOUS_STATE_BIT;
    }
    std::uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    MessageQueue::Post(window, message, codes.virtualKey, l);
}

void Text(const SDL_TextInputEvent& text) {
    Window* window = Target(text.windowID);
    if (window == nullptr) {
        return;
    }
    const bool system = AltHeld() && !ControlHeld();
    // Each converted byte is posted as one character with a repeat count of one.
    for (char c : Utf8ToCp1252(text.text)) {
        MessageQueue::Post(window, system ? WM_SYSCHAR : WM_CHAR,
                           WParam(static_cast<unsigned char>(c)), 1);
    }
}

bool InsideClient(const Window& window, Point p) {
    Rect r = window.ClientRect();
    // The rectangle is half-open on the right and bottom, so a point at r.right is outside.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Point ToClient(const Window& window, int realX, int realY) {
    Point p;
    // Converts real window pixels to client coordinates through the window's mapping.
    window.Mapping().RealToClient(realX, realY, p.x, p.y);
    return p;
}

void Motion(const SDL_MouseMotionEvent& motion) {
    Window* window = Target(motion.windowID);
    if (window == nullptr) {
        return;
    }
    Point p = ToClient(*window, motion.x, motion.y);
    // Stored even when the move is dropped, so a later wheel uses the latest pointer.
    input.lastMouse = p;
    bool inside = InsideClient(*window, p);
    // Moves outside the client area are dropped unless a button is held, so a drag keeps receiving
    // WM_MOUSEMOVE past the edge, with coordinates outside the client rectangle.
    if (!inside && input.buttons == 0) {
        return;
    }
    if (inside) {
        MessageQueue::Post(window, WM_SETCURSOR, WParam(window),
                           MakeLParam(int(HTCLIENT), int(WM_MOUSEMOVE)));
    }
    MessageQueue::Post(window, WM_MOUSEMOVE, MouseFlags(), MakeLParam(p.x, p.y));
}

void Button(const SDL_MouseButtonEvent& button) {
    Window* window = Target(button.windowID);
    if (window == nullptr) {
        return;
    }
    std::uint32_t flag = 0;
    std::uint32_t downMessage = 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        flag = MK_LBUTTON;
        downMessage = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        flag = MK_RBUTTON;
        downMessage = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        flag = MK_MBUTTON;
        downMessage = WM_MBUTTONDOWN;
        break;
    default:
        // Extra buttons post nothing and leave lastMouse unchanged.
        return;
    }
    Point p = ToClient(*window, button.x, button.y);
    input.lastMouse = p;
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (down) {
        // A press outside the client area is ignored unless another button is already held.
        // Releases are always posted, so a held flag is cleared wherever the button comes up.
        if (!InsideClient(*window, p) && input.buttons == 0) {
            return;
        }
        // A press in an inactive window activates it before the press is
        // told, as on Windows: the window system's own focus change may
        // arrive only after the click (X11 through SDL delays it), and the
        // click that brings the window back must not be lost to it.
        if (!window->IsActive()) {
            SDL_WindowEvent focus{};
            focus.type = SDL_WINDOWEVENT;
            focus.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            focus.windowID = SDL_GetWindowID(SdlWindowOf(window));
            TranslateWindowEvent(focus);
        }
        input.buttons |= flag;
        // SDL_BUTTON turns the button number into the mask form that LatchButtonPress takes.
        LatchButtonPress(SDL_BUTTON(button.button));
    } else {
        input.buttons &= ~flag;
    }
    // The up message of each button follows its down message.
    std::uint32_t message = down ? downMessage : downMessage + 1;
    MessageQueue::Post(window, message, MouseFlags(), MakeLParam(p.x, p.y));
}

void Wheel(const SDL_MouseWheelEvent& wheel) {
    Window* window = Target(wheel.windowID);
    // Horizontal-only wheel events have a y of 0 and post nothing.
    if (window == nullptr || wheel.y == 0) {
        return;
    }
    // Flipped devices are negated so that positive notches mean the same direction from both.
    int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    // The delta must fit the signed high word.
    int delta = std::clamp(notches, -273, 273) * WHEEL_DELTA;
    // For example, -2 notches give -2 * WHEEL_DELTA, which enters the high word as its 16-bit
    // two's complement and reads back as negative.
    WParam w = WParam(MouseFlags()) | (WParam(std::uint16_t(std::int16_t(delta))) << 16);
    // Positioned at the last pointer seen from motion or button events.
    MessageQueue::Post(window, WM_MOUSEWHEEL, w, MakeLParam(input.lastMouse.x, input.lastMouse.y));
}

} // namespace

void TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        Key(event.key);
        break;
    case SDL_TEXTINPUT:
        Text(event.text);
        break;
    case SDL_MOUSEMOTION:
        Motion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        Button(event.button);
        break;
    case SDL_MOUSEWHEEL:
        Wheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_QUIT:
        // A quit request becomes a WM_CLOSE to the main window only.
        if (Window* main = Window::Main(); main != nullptr) {
            MessageQueue::Post(main, WM_CLOSE);
        }
        break;
    default:
        break;
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    // Unlike Target, this has no fallback to the main window: events for unknown windows are
    // dropped.
    Window* window = WindowFromSdlId(event.windowID);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        window->SetActive(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        window->SetActive(false);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The maximized flag is read from SDL at translation time, not taken from the event.
        window->OnRealResize(event.data1, event.data2,
                             (SDL_GetWindowFlags(SdlWindowOf(window)) & SDL_WINDOW_MAXIMIZED) != 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        window->Invalidate(true);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        MessageQueue::Post(window, WM_CLOSE);
        break;
    default:
        break;
    }
}

void ResetSdlInputState() {
    // Releases every modifier and button and resets the remembered mouse position.
    input = InputState{};
}

bool ControlHeldByKeyEvents() {
    return ControlHeld();
}

} // namespace Platform
