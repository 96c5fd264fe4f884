#pragma once

// Plays a parsed input script into the message queue: at the start of each
// frame pass the shell calls Deliver with the pass's number, and every
// event due by then is posted to the window as the messages the platform
// makes of real input (see MessageQueue.h), so the program cannot tell
// them from a player's:
// - move: WM_SETCURSOR (inside the client area only) and WM_MOUSEMOVE;
// - buttons: WM_xBUTTONDOWN / WM_xBUTTONUP; the wheel: WM_MOUSEWHEEL; all
//   with the MK_ flags of the buttons and Shift and Control held by the
//   script, at the event's position or the last one;
// - keys: WM_KEYDOWN / WM_KEYUP, or the WM_SYS variants with Alt held (not
//   with Control) and for F10, with the scan code, extended, context,
//   previous-state and transition bits; a key pressed again while held is
//   an auto-repeat. Control+A..Z also posts its control character, which
//   the queue's Translate adds only for keys it saw held itself;
// - text: WM_CHAR per character (WM_SYSCHAR with Alt held);
// - a game controller: a virtual one (GameControllers.h), plugged in at
//   its first event, whose buttons and axes the events set.
// The keys and buttons the script holds are the injector's own: they start
// released and are not mixed with the real keyboard's.

#include "platform/GameControllers.h"
#include "platform/InputScript.h"
#include "platform/WindowMessages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace Platform {

class ScriptInjector {
public:
    explicit ScriptInjector(std::vector<ScriptEvent> events);
    ~ScriptInjector();
    ScriptInjector(const ScriptInjector&) = delete;
    ScriptInjector& operator=(const ScriptInjector&) = delete;

    // Posts the events of every frame up to and including this one that
    // were not delivered yet; gives how many events that were. Events for a
    // window that does not exist are used up without messages.
    std::size_t Deliver(std::uint32_t frame, WindowHandle window);

    bool Finished() const { return next_ >= events_.size(); }
    // The mouse as the script has left it: the buttons it holds (MK_LBUTTON,
    // MK_RBUTTON, MK_MBUTTON) and the last position, in client coordinates.
    // A scripted run reads the pointer from here instead of the real mouse.
    std::uint32_t HeldButtons() const { return buttons_; }
    Point MousePosition() const { return mouse_; }
    std::size_t EventCount() const { return events_.size(); }

private:
    void Inject(const ScriptEvent& event, WindowHandle window);
    void Key(const KeyCodes& key, bool down, WindowHandle window);
    void Button(ScriptButton button, bool down, WindowHandle window);
    void Pad(const ScriptEvent& event);
    std::uint32_t MouseFlags() const;
    bool ControlHeld() const { return leftControl_ || rightControl_; }
    bool AltHeld() const { return leftAlt_ || rightAlt_; }

    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;

    using KeyId = std::tuple<std::uint32_t, int, bool>;
    std::set<KeyId> held_;
    bool leftShift_ = false;
    bool rightShift_ = false;
    bool leftControl_ = false;
    bool rightControl_ = false;
    bool leftAlt_ = false;
    bool rightAlt_ = false;
    std::uint32_t buttons_ = 0;
    Point mouse_;
    std::unique_ptr<VirtualController> pad_;
};

} // namespace Platform
