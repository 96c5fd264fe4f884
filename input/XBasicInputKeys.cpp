// The virtual-key state of XBasicInput: presses, releases and repeats, the
// actions and handlers they trigger, and the key queries.

#include "input/XBasicInput.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"

namespace Zandrel {

// ---- key states ----

void XBasicInput::BeginUpdate() {
    // The clock is read once, before any state changes, so every press time and repeat test in
    // this update uses the same time.
    now_ = Platform::Clock::TickCount();
    for (std::size_t i = 0; i < vkeys_.size(); ++i) {
        vkeys_[i].Triggered = false;
        // A waiting release is made only when an earlier update has already shown the press.
        // Example: a key pressed and released between updates 1 and 2 still has Unpolled set at
        // update 2, so it reads as held there and is dropped at update 3.
        if (vkeys_[i].ReleaseWaiting && !vkeys_[i].Unpolled) {
            DropVKey(int(i));
        }
    }
    // Unpolled is cleared only after the test above has run on every key.
    for (tVirtualKey& key : vkeys_) {
        key.Unpolled = false;
    }
}

void XBasicInput::DropVKey(int vkey) {
    if (vkey < 0 || vkey >= int(vkeys_.size())) {
        return;
    }
    // Clearing both flags first makes SetVKeyState take the real release path instead of deferring
    // the release again.
    vkeys_[std::size_t(vkey)].Unpolled = false;
    vkeys_[std::size_t(vkey)].ReleaseWaiting = false;
    SetVKeyState(vkey, false);
}

void XBasicInput::Announce(int vkey, int modifiers) {
    // A Key of 0 means no key code, so only IET_VKEY_DOWN is sent.
    int key = vkeys_[std::size_t(vkey)].Key;
    if (key != 0) {
        Send(IET_MAPPED_KEY_DOWN, key, modifiers);
    }
    Send(IET_VKEY_DOWN, vkey, modifiers);
}

void XBasicInput::RunHandler(int vkey, int kind) {
    auto it = handlers_.find({vkey, kind});
    // An empty delegate stored under the pair is skipped.
    if (it != handlers_.end() && it->second) {
        // A copy: the handler may remove itself.
        VKeyHandler handler = it->second;
        handler(vkey, kind);
    }
}

void XBasicInput::SendAction(int key) {
    std::string name;
    // Only the name that ActionOfKey finds first is sent, as a single IET_ACTION.
    if (ActionOfKey(key, name)) {
        Send(IET_ACTION, 0, 0, name);
    }
}

void XBasicInput::SetVKeyState(int vkey, bool held) {
    if (vkey < 0 || vkey >= int(vkeys_.size())) {
        return;
    }
    tVirtualKey& key = vkeys_[std::size_t(vkey)];
    // A release is deferred while no update has shown the press yet, or while a release already
    // waits. BeginUpdate or DropVKey completes it later.
    if (!held && key.Pressed && (key.Unpolled || key.ReleaseWaiting)) {
        key.ReleaseWaiting = true;
        return;
    }
    // Any call that is not deferred cancels a waiting release, including a new hold report.
    key.ReleaseWaiting = false;
    if (held && key.Pressed) {
        if (active_) {
            // The held handler runs on every hold report, whether or not a repeat fires.
            RunHandler(vkey, HANDLER_HELD);
        }
        tVirtualKey& k = vkeys_[std::size_t(vkey)];
        // Unsigned subtraction keeps the result right across a wrap of the tick count. Example
        // with a delay of 500 and an interval of 28: a press at 1000 gives no repeat at 1400, the
        // first repeat at 1500, then 1528, then 1556.
        std::uint32_t since = now_ - k.LastTime;
        bool repeat = k.FirstRepeatPending ? since >= repeatDelay_ : since >= repeatInterval_;
        if (repeat) {
            k.FirstRepeatPending = false;
            k.Triggered = true;
            k.LastTime = now_;
            if (active_) {
                Announce(vkey, Modifiers());
            }
        }
        return;
    }
    if (held) {
        // Released is left alone here, so a press after a consumed press reads as consumed until a
        // release sets it again.
        key.Pressed = true;
        key.Unpolled = true;
        key.LastTime = now_;
        key.FirstRepeatPending = true;
        key.Triggered = true;
        // The state is recorded even while the window is inactive, but no handler runs and no
        // event is sent.
        if (!active_) {
            return;
        }
        int keyCode = key.Key;
        // The order is the handler, then the key-down events, then the action.
        RunHandler(vkey, HANDLER_PRESSED);
        Announce(vkey, Modifiers());
        SendAction(keyCode);
        return;
    }
    // A release of a key that is not pressed sends nothing and only sets Released.
    if (key.Pressed) {
        int keyCode = key.Key;
        if (active_) {
            RunHandler(vkey, HANDLER_RELEASED);
            int modifiers = Modifiers();
            if (keyCode != 0) {
                Send(IET_MAPPED_KEY_UP, keyCode, modifiers);
            }
            Send(IET_VKEY_UP, vkey, modifiers);
        }
        // Pressed is cleared before SendAction runs, so TRIGGER_NOT_HELD actions match on release.
        vkeys_[std::size_t(vkey)].Pressed = false;
        if (active_) {
            SendAction(keyCode);
        }
    }
    // Setting Released on every release re-arms ReleasedVKeyPressed for the next press.
    vkeys_[std::size_t(vkey)].Released = true;
}

// ---- actions and handlers ----

void XBasicInput::AddAction(const std::string& name, int vkey, int trigger) {
    // One name can hold several key and trigger pairs. ActionActive is true when any one of them
    // holds.
    actions_.emplace(name, std::make_pair(vkey, trigger));
}

void XBasicInput::RemoveAction(const std::string& name) {
    // Every pair stored under the name is removed.
    actions_.erase(name);
}

bool XBasicInput::ActionActive(const std::string& name, bool peek) {
    if (!initialized_) {
        return false;
    }
    auto [first, last] = actions_.equal_range(name);
    for (auto it = first; it != last; ++it) {
        auto [vkey, trigger] = it->second;
        bool holds = false;
        if (trigger == TRIGGER_HELD) {
            holds = VKeyPressed(vkey);
        } else if (trigger == TRIGGER_NOT_HELD) {
            holds = !VKeyPressed(vkey);
        } else if (trigger == TRIGGER_PRESSED) {
            // With peek set, the press is tested without being consumed. Otherwise
            // ReleasedVKeyPressed clears Released, so the action answers true only once per press.
            holds = peek ? VKeyPressed(vkey) && VKeyReleased(vkey) : ReleasedVKeyPressed(vkey);
        }
        if (holds) {
            return true;
        }
    }
    return false;
}

bool XBasicInput::ActionOfKey(int key, std::string& name) {
    if (!initialized_) {
        return false;
    }
    // Actions are visited in name order, and the first one whose trigger holds supplies the name.
    for (const auto& [actionName, entry] : actions_) {
        auto [vkey, trigger] = entry;
        if (vkey != key || vkey < 0 || vkey >= int(vkeys_.size())) {
            continue;
        }
        const tVirtualKey& k = vkeys_[std::size_t(vkey)];
        bool holds = (trigger == TRIGGER_HELD && k.Pressed) ||
                     (trigger == TRIGGER_NOT_HELD && !k.Pressed) ||
                     (trigger == TRIGGER_PRESSED && k.Pressed && k.Released);
        if (holds) {
            name = actionName;
            return true;
        }
    }
    return false;
}

bool XBasicInput::AddVKeyHandler(VKeyHandler handler, int vkey, int kind) {
    // Each pair of virtual key and kind holds one handler, so registering again replaces the
    // earlier handler.
    handlers_[{vkey, kind}] = handler;
    return true;
}

bool XBasicInput::RemoveVKeyHandler(VKeyHandler handler) {
    // Only the first matching entry, in key-and-kind order, is removed. The result is true even
    // when nothing matched.
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->second == handler) {
            handlers_.erase(it);
            break;
        }
    }
    return true;
}

// ---- key queries ----

int XBasicInput::FirstPressedVKey() {
    if (!initialized_) {
        return 0;
    }
    // The scan starts at 1 because 0 is the answer for no key, so virtual key 0 is never reported.
    for (std::size_t i = 1; i < vkeys_.size(); ++i) {
        if (vkeys_[i].Pressed) {
            return int(i);
        }
    }
    return 0;
}

int XBasicInput::WindowsKeyToKey(int windowsKey) {
    return WindowsKeyTable(windowsKey);
}

int XBasicInput::MapKeyToVKey(int key) {
    if (!initialized_) {
        NRV::DebugPrint("XBasicInput::MapKeyToVKey not initialized");
        return 0;
    }
    if (key < 0 || key >= KEY_COUNT) {
        NRV::DebugPrint("XBasicInput::MapKeyToVKey out of bounds");
        return 0;
    }
    // An extra mapping takes precedence over the primary one, and the first extra entry for the
    // key is chosen.
    auto it = extraMap_.find(key);
    if (it != extraMap_.end()) {
        return it->second;
    }
    if (int vkey = primaryMap_[std::size_t(key)]; vkey != 0) {
        return vkey;
    }
    // A primary entry of 0 means the key is unmapped.
    NRV::DebugPrint("XBasicInput::MapKeyToVKey no mapping found");
    return 0;
}

bool XBasicInput::AnyMapped(int key, bool (XBasicInput::*query)(int)) {
    if (!initialized_ || key < 0 || key >= KEY_COUNT) {
        return false;
    }
    // A key answers true when the query holds for any virtual key mapped to it, extra mappings
    // first.
    auto [first, last] = extraMap_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if ((this->*query)(it->second)) {
            return true;
        }
    }
    int vkey = primaryMap_[std::size_t(key)];
    return vkey != 0 && (this->*query)(vkey);
}

bool XBasicInput::KeyPressed(int key) {
    return AnyMapped(key, &XBasicInput::VKeyPressed);
}

bool XBasicInput::KeyReleased(int key) {
    return AnyMapped(key, &XBasicInput::VKeyReleased);
}

bool XBasicInput::ReleasedKeyPressed(int key) {
    return AnyMapped(key, &XBasicInput::ReleasedVKeyPressed);
}

bool XBasicInput::VKeyInRange(int vkey, const char* operation) {
    if (!initialized_) {
        return false;
    }
    // A bad index is logged with a warning, but nothing is logged while the service is not
    // initialised.
    if (vkey < 0 || vkey >= int(vkeys_.size())) {
        NRV::Warning("CDXInput::%s VKey Index out of bounds %d >= %d!", operation, vkey,
                     int(vkeys_.size()));
        return false;
    }
    return true;
}

bool XBasicInput::VKeyPressed(int vkey) {
    return VKeyInRange(vkey, "VKeyPressed") && vkeys_[std::size_t(vkey)].Pressed;
}

bool XBasicInput::ReleasedVKeyPressed(int vkey) {
    if (!VKeyInRange(vkey, "ReleasedVKeyPressed")) {
        return false;
    }
    tVirtualKey& key = vkeys_[std::size_t(vkey)];
    // A true answer consumes the press; later calls answer false until a release sets Released
    // again.
    if (key.Pressed && key.Released) {
        key.Released = false;
        return true;
    }
    return false;
}

bool XBasicInput::VKeyReleased(int vkey) {
    return VKeyInRange(vkey, "VKeyReleased") && vkeys_[std::size_t(vkey)].Released;
}

bool XBasicInput::VKeySetReleaseFlag(int vkey) {
    if (!VKeyInRange(vkey, "VKeySetReleaseFlag")) {
        return false;
    }
    tVirtualKey& key = vkeys_[std::size_t(vkey)];
    // Only a current press is marked as consumed; a key that is not held is left unchanged.
    if (key.Pressed) {
        key.Released = false;
    }
    return true;
}

bool XBasicInput::VKeyTriggered(int vkey) {
    // Unlike the other virtual-key queries, a bad index here is not logged.
    return initialized_ && vkey >= 0 && vkey < int(vkeys_.size()) &&
           vkeys_[std::size_t(vkey)].Triggered;
}

void XBasicInput::ClearMouseButtons() {
    // These three virtual keys are cleared directly: no handler runs, no event is sent, and
    // Released is left unchanged.
    for (int vkey : {216, 217, 218}) {
        if (vkey < int(vkeys_.size())) {
            vkeys_[std::size_t(vkey)].Pressed = false;
            vkeys_[std::size_t(vkey)].ReleaseWaiting = false;
        }
    }
}

bool XBasicInput::ShiftPressed() {
    // Each pair of key codes goes through KeyPressed, so any virtual key mapped to either code
    // counts.
    return KeyPressed(42) || KeyPressed(54);
}

bool XBasicInput::CtrlPressed() {
    return KeyPressed(29) || KeyPressed(157);
}

bool XBasicInput::AltPressed() {
    return KeyPressed(56) || KeyPressed(184);
}

void XBasicInput::MousePos(int& x, int& y) {
    x = MouseX();
    y = MouseY();
}

int XBasicInput::MouseButtons() {
    // Bit 1 is the left button, bit 2 the right and bit 4 the middle, each taken from every
    // virtual key mapped to that key code.
    return (KeyPressed(KEY_MOUSE_LEFT_BUTTON) ? 1 : 0) |
           (KeyPressed(KEY_MOUSE_RIGHT_BUTTON) ? 2 : 0) |
           (KeyPressed(KEY_MOUSE_MIDDLE_BUTTON) ? 4 : 0);
}

} // namespace Zandrel
