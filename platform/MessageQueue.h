#pragma once

// The message queue of the program's one thread, with the Windows calls the
// shell's loop is written against (PeekMessage, GetMessage,
// TranslateMessage, DispatchMessage, PostQuitMessage, PostMessage,
// SendMessage, DefWindowProc, IsDialogMessage).
//
// Order of delivery: posted messages and the messages made from SDL events
// in the order they happened, then WM_QUIT once PostQuit was called, then
// WM_PAINT for a window that needs painting. SDL events are taken in
// whenever the queue is looked at:
// - focus: WM_ACTIVATE; real resize: WM_SIZE and WM_EXITSIZEMOVE; exposure:
//   repaint; the close button or a termination signal: WM_CLOSE;
// - keys: WM_KEYDOWN / WM_KEYUP, or WM_SYSKEYDOWN / WM_SYSKEYUP while Alt
//   (and no Control) is held and for F10; wParam the virtual-key code, lParam
//   repeat count 1, scan code, extended bit, Alt context bit, previous-state
//   bit (set on auto-repeat) and transition bit (KeyTranslation.h);
// - typed text: WM_CHAR per character in code page 1252 (characters outside
//   it are dropped), WM_SYSCHAR while Alt is held;
// - mouse: WM_SETCURSOR (HTCLIENT) before each WM_MOUSEMOVE inside the
//   client; the button messages; wParam the MK_ flags, lParam the client
//   coordinates. Outside the client area (letterbox border, off the window)
//   the mouse is reported only while a button is held, as under mouse
//   capture, and button releases always; no double-click messages.
// - wheel: WM_MOUSEWHEEL, +-120 per notch in the high word of wParam, MK_
//   flags in the low word, and (unlike Windows) client coordinates in lParam.
// Events of no particular window go to Window::Main().
//
// Translate adds what TranslateMessage would for keys SDL types no text for:
// WM_CHAR 13, 8, 9, 27 for Enter, Backspace, Tab and Escape, control codes
// 1-26 for Control+A..Z, and WM_SYSCHAR 13 for Alt+Enter.
//
// The debug viewer: while messages are looked for, the viewer channel is
// polled without blocking (and a connection retried about once a second);
// each text the viewer sends arrives as WM_COPYDATA for Window::Main(),
// dwData 0, cbData the text's length with its terminating zero, lpData the
// text; the data stays valid until Dispatch of that message returns.

#include "platform/WindowMessages.h"

#include <cstdint>

namespace Platform {

class MessageQueue {
public:
    // PeekMessage: true when a message was there; with PM_REMOVE it is taken
    // off the queue. A window filter takes only that window's messages
    // (WM_QUIT always comes through).
    static bool Peek(Message& out, WindowHandle filter = nullptr,
                     std::uint32_t removeFlags = PM_REMOVE);

    // GetMessage: waits for a message and removes it; 1 for a message, 0
    // for WM_QUIT (wParam the exit code), -1 for a filter window that does
    // not exist.
    static int Get(Message& out, WindowHandle filter = nullptr);

    // TranslateMessage: true when a character message was added.
    static bool Translate(const Message& message);

    // DispatchMessage: the window procedure's answer; 0 for messages without
    // a living window or procedure.
    static LResult Dispatch(const Message& message);

    static void PostQuit(int exitCode);
    // False for a window that does not exist.
    static bool Post(WindowHandle window, std::uint32_t message, WParam wParam = 0,
                     LParam lParam = 0);
    // Calls the window procedure at once; 0 for a window that does not exist.
    static LResult Send(WindowHandle window, std::uint32_t message, WParam wParam = 0,
                        LParam lParam = 0);

    // DefWindowProc: WM_NCCREATE 1; WM_CLOSE destroys the window;
    // WM_PAINT validates; Alt+F4 (WM_SYSKEYDOWN) posts WM_CLOSE; everything
    // else 0.
    static LResult DefaultProcedure(WindowHandle window, std::uint32_t message, WParam wParam,
                                    LParam lParam);

    // There are no dialog windows: always false.
    static bool IsDialogMessage(WindowHandle dialog, const Message& message);

    // Drops every queued message, the quit request and the modifier state
    // (used by tests between cases).
    static void Clear();

private:
    friend class Window;
    static void ForgetWindow(WindowHandle window);
};

} // namespace Platform
