/*
 * Keeps one process-wide Windows-style message queue in a static QueueState. Peek and Get first
 * pump SDL events and viewer texts into the entries, then Take returns the first matching entry,
 * otherwise a pending quit, otherwise a synthesized WM_PAINT. Each WM_COPYDATA payload is
 * shared-owned: first by its entry, then by the retrieved list once taken, until Dispatch lets it
 * go. Translate puts character messages at the front so they come next, and ForgetWindow drops a
 * destroyed window's messages.
 */
#include "platform/MessageQueue.h"

#include "platform/Clock.h"
#include "platform/SdlWindow.h"
#include "platform/ViewerChannel.h"
#include "platform/Window.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

namespace Platform {

namespace {

// A viewer text waiting in the queue: the WM_COPYDATA record and the text
// it points at live here until the message is dispatched.
struct CopyPayload {
    // lpData points into text and lParam points at data. Both stay valid because the object is
    // reached only through shared_ptr while it moves from entry to retrieved.
    CopyData data;
    std::string text;
};

struct Entry {
    Message message;
    std::shared_ptr<CopyPayload> payload;
};

struct QueueState {
    std::deque<Entry> entries;
    // Quit is a flag, not an entry, so it comes after every queued entry; a second PostQuit only
    // replaces the code.
    bool quitPosted = false;
    int quitCode = 0;
    // Payloads of messages taken off the queue, kept until dispatched. A
    // message taken but never dispatched is let go after a few others.
    std::deque<std::shared_ptr<CopyPayload>> retrieved;
};

// Taking a 17th payload that has not been dispatched drops the oldest one.
constexpr std::size_t KEPT_PAYLOADS = 16;

QueueState& State() {
    static QueueState state;
    return state;
}

bool Alive(WindowHandle window) {
    return window != nullptr && window->Exists();
}

// With no main window the text is dropped. cbData counts the terminating zero, so "hi" gives 3.
void PostViewerText(std::string text) {
    Window* target = Window::Main();
    if (target == nullptr) {
        return;
    }
    auto payload = std::make_shared<CopyPayload>();
    payload->text = std::move(text);
    payload->data.dwData = 0;
    payload->data.cbData = std::uint32_t(payload->text.size() + 1);
    payload->data.lpData = payload->text.c_str();
    Message m{target, WM_COPYDATA, 0, LParam(&payload->data)};
    State().entries.push_back(Entry{m, std::move(payload)});
}

// Takes in what happened since the last look: SDL events and viewer texts.
void Pump() {
    // SDL is polled only once its event subsystem is initialised; the viewer channel is polled
    // either way.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        ForwardEarlyWindowMessages();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            TranslateSdlEvent(event);
        }
    }
    ViewerChannel::Poll(PostViewerText);
}

bool Matches(const Message& m, WindowHandle filter) {
    return filter == nullptr || m.window == filter;
}

// Tries queued entries, then quit, then paint. The filter applies to entries and paint but never
// to quit. Without remove, a payload stays with its entry.
bool Take(Message& out, WindowHandle filter, bool remove) {
    QueueState& s = State();
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
        if (!Matches(it->message, filter)) {
            continue;
        }
        out = it->message;
        if (remove) {
            if (it->payload) {
                // The payload leaves the entry before it is erased, so the lParam handed out stays
                // valid until Dispatch.
                s.retrieved.push_back(std::move(it->payload));
                if (s.retrieved.size() > KEPT_PAYLOADS) {
                    s.retrieved.pop_front();
                }
            }
            s.entries.erase(it);
        }
        return true;
    }
    if (s.quitPosted) {
        out = Message{nullptr, WM_QUIT, WParam(s.quitCode), 0};
        if (remove) {
            s.quitPosted = false;
        }
        return true;
    }
    Window* main = Window::Main();
    // The paint message is made fresh each time and is never removed. It returns until NeedsPaint
    // clears, for example after DefaultProcedure validates. The filter is checked with a dummy
    // message that carries the main window.
    if (main != nullptr && main->NeedsPaint() && Matches(Message{main, 0, 0, 0}, filter)) {
        out = Message{main, WM_PAINT, 0, 0};
        return true;
    }
    return false;
}

} // namespace

bool MessageQueue::Peek(Message& out, WindowHandle filter, std::uint32_t removeFlags) {
    Pump();
    return Take(out, filter, (removeFlags & PM_REMOVE) != 0);
}

// Returns -1 both before waiting and after any wait in which the filter window has died.
int MessageQueue::Get(Message& out, WindowHandle filter) {
    if (filter != nullptr && !Alive(filter)) {
        return -1;
    }
    EnsureSdlEvents();
    for (;;) {
        Pump();
        if (Take(out, filter, true)) {
            return out.message == WM_QUIT ? 0 : 1;
        }
        if (filter != nullptr && !Alive(filter)) {
            return -1;
        }
        // Wake at least every 100 ms to look at the viewer channel.
        SDL_WaitEventTimeout(nullptr, 100);
    }
}

// Only key-down messages qualify. Alt is read from the context bit, and Control counts only
// without Alt. For example, Control+C gives 'C' - 'A' + 1 = 3.
bool MessageQueue::Translate(const Message& m) {
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) {
        return false;
    }
    const std::uint32_t vk = std::uint32_t(m.wParam);
    const bool alt = (m.lParam & KEY_CONTEXT_BIT) != 0;
    const bool control = ControlHeldByKeyEvents() && !alt;
    int character = 0;
    switch (vk) {
    case VK_RETURN:
        character = 13;
        break;
    case VK_BACK:
        character = 8;
        break;
    case VK_TAB:
        character = 9;
        break;
    case VK_ESCAPE:
        character = 27;
        break;
    default:
        if (control && vk >= 'A' && vk <= 'Z') {
            character = int(vk - 'A' + 1);
        }
        break;
    }
    if (character == 0) {
        return false;
    }
    std::uint32_t kind = m.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // At the front, the character is the very next message. The mask keeps the repeat count and
    // scan code and clears the higher flag bits.
    State().entries.push_front(
        Entry{Message{m.window, kind, WParam(character), m.lParam & 0xFFFFFF}, nullptr});
    return true;
}

// WM_ERASEBKGND is sent before a paint that needs an erase. A WM_COPYDATA payload is released
// after the procedure returns, found by its lParam, even when the window is gone.
LResult MessageQueue::Dispatch(const Message& m) {
    LResult result = 0;
    if (Alive(m.window)) {
        if (m.message == WM_PAINT && m.window->needsErase_) {
            m.window->needsErase_ = false;
            Send(m.window, WM_ERASEBKGND, 0, 0);
        }
        result = Send(m.window, m.message, m.wParam, m.lParam);
    }
    if (m.message == WM_COPYDATA) {
        auto& kept = State().retrieved;
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&](const std::shared_ptr<CopyPayload>& p) {
                                      return LParam(&p->data) == m.lParam;
                                  }),
                   kept.end());
    }
    return result;
}

void MessageQueue::PostQuit(int exitCode) {
    State().quitPosted = true;
    State().quitCode = exitCode;
}

// Appended after every event already taken in.
bool MessageQueue::Post(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    if (!Alive(window)) {
        return false;
    }
    State().entries.push_back(Entry{Message{window, message, wParam, lParam}, nullptr});
    return true;
}

// Bypasses the queue and calls the procedure at once; a window without a procedure gets
// DefaultProcedure.
LResult MessageQueue::Send(WindowHandle window, std::uint32_t message, WParam wParam,
                           LParam lParam) {
    if (!Alive(window)) {
        return 0;
    }
    if (window->Procedure() == nullptr) {
        return DefaultProcedure(window, message, wParam, lParam);
    }
    return window->Procedure()(window, message, wParam, lParam);
}

LResult MessageQueue::DefaultProcedure(WindowHandle window, std::uint32_t message, WParam wParam,
                                       LParam lParam) {
    if (!Alive(window)) {
        return 0;
    }
    switch (message) {
    case WM_NCCREATE:
        return 1;
    case WM_CLOSE:
        // Destroying the window removes its queued messages through ForgetWindow.
        window->Destroy();
        return 0;
    case WM_PAINT:
        window->Validate();
        return 0;
    case WM_SYSKEYDOWN:
        // The posted WM_CLOSE comes back through the window's own procedure, which may refuse it.
        if (wParam == VK_F4 && (lParam & KEY_CONTEXT_BIT) != 0) {
            Post(window, WM_CLOSE);
        }
        return 0;
    default:
        return 0;
    }
}

bool MessageQueue::IsDialogMessage(WindowHandle, const Message&) {
    return false;
}

// Also resets the SDL input state, so a test case does not inherit modifiers held in the one
// before.
void MessageQueue::Clear() {
    QueueState& s = State();
    s.entries.clear();
    s.retrieved.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    ResetSdlInputState();
}

// Called by Window when it is destroyed. Payloads of the dropped entries are released with them.
void MessageQueue::ForgetWindow(WindowHandle window) {
    auto& entries = State().entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.message.window == window; }),
                  entries.end());
}

} // namespace Platform
