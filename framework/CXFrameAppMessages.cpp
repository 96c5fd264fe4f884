// The shell's window messages and its console: the window procedure every
// message of the main window ends in, and the commands typed into the
// console or sent by the debug viewer.

#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "input/XInput.h"
#include "platform/Cursor.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "platform/WindowPainter.h"
#include "plugins/XRenderer.h"

#include <cstring>
#include <string>

namespace NRV::Gamebase {

// Opening the console releases the input plug-in while typing goes to the console; closing it
// initialises input again on the main window. Without a renderer nothing redraws each frame, so
// the window is invalidated to show the change.
void CXFrameApp::ToggleConsole() {
    consoleVisible_ = !consoleVisible_;
    Zandrel::XInput* input = Input();
    if (input != nullptr) {
        if (consoleVisible_) {
            input->Release();
        } else {
            input->Initialize(&NRV::Service::Environment::Instance(), window_.get());
        }
    }
    if (Renderer() == nullptr) {
        Repaint();
    }
}

// Enter sends the line as XFE_CONSOLE_LINE and clears it, and backspace removes the last character
// if there is one. Only codes 32 to 255 are appended; other control characters are ignored.
void CXFrameApp::OnConsoleChar(std::uint32_t character) {
    if (character == '\r') {
        SendFrameEvent(XFE_CONSOLE_LINE, consoleInput_);
        consoleInput_.clear();
    } else if (character == '\b') {
        if (!consoleInput_.empty()) {
            consoleInput_.pop_back();
        }
    } else if (character > 31 && character < 256) {
        consoleInput_ += char(character);
    }
    if (Renderer() == nullptr) {
        Repaint();
    }
}

// Checks in order: "quit"; then key=value with a non-empty key, where "GUI.Language=1" sets that
// key to "1"; then a line starting with "=", which does nothing; then "SwitchRenderer ", which
// loads the named renderer; and finally any line containing "set", which lists every value.
void CXFrameApp::ProcessCommand(const std::string& line) {
    std::size_t equals = line.find('=');
    if (line == "quit") {
        RequestQuit(0);
    } else if (equals != std::string::npos && equals != 0) {
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        SetString(key, value);
        Print("%s set to %s", key.c_str(), value.c_str());
    } else if (equals == 0) {
        return;
    } else if (line.rfind("SwitchRenderer ", 0) == 0) {
        LoadRenderer(line.substr(15));
    } else if (line.find("set") != std::string::npos) {
        for (const auto& [key, value] : Values()) {
            Print("%s=%s", key.c_str(), value.c_str());
        }
    }
}

// Accepts only text beginning with "[set]" and holding an "=" after it, so "[set]a=b" sets a to b.
// The block's last byte is left out as its terminator, and repaint follows a change.
void CXFrameApp::OnCopyData(const void* data, std::uint32_t size) {
    if (data == nullptr || size == 0) {
        return;
    }
    std::string text(static_cast<const char*>(data), size - 1);
    // The sender's bytes are trusted only as far as their first zero.
    text.resize(std::strlen(text.c_str()));
    if (text.rfind("[set]", 0) != 0) {
        return;
    }
    std::size_t equals = text.find('=', 5);
    if (equals == std::string::npos) {
        return;
    }
    SetString(text.substr(5, equals - 5), text.substr(equals + 1));
    Repaint();
}

// The end of the main window's message chain. Messages handled here return their own results.
// WM_SETCURSOR outside the client area, WM_CHAR with the console closed, other WM_SYSCHAR codes
// and unlisted messages go to the default procedure.
Platform::LResult CXFrameApp::WindowProc(std::uint32_t message, Platform::WParam wParam,
                                         Platform::LParam lParam) {
    Platform::WindowHandle window = window_.get();
    Zandrel::XRenderer* renderer = Renderer();
    switch (message) {
    case Platform::WM_ACTIVATE:
        active_ = Platform::LoWord(wParam) != 0;
        if (active_) {
            OnAppActivatedHook();
        } else {
            OnAppDeactivatedHook();
        }
        return 0;
    case Platform::WM_SIZE:
    case Platform::WM_EXITSIZEMOVE:
        // Sizes are taken from the renderer, not from the message, and only once a renderer
        // exists. The console font is dropped so that DrawConsole recreates it.
        if (renderer != nullptr) {
            renderer->WindowResized();
            consoleFont_ = nullptr;
            DisplayMode().Width = renderer->Width();
            DisplayMode().Height = renderer->Height();
            Frame().SendSize(RFE_SIZE_CHANGED, DisplayMode().Width, DisplayMode().Height);
            SendFrameEvent(XFE_WINDOW_RESIZED);
        }
        return 0;
    case Platform::WM_PAINT:
        if (renderer != nullptr) {
            DrawFrame();
        } else if (window != nullptr) {
            Platform::PaintBlackWithText(*window, "", "", 0);
        }
        if (window != nullptr) {
            window->Validate();
        }
        return 0;
    case Platform::WM_ERASEBKGND:
        return renderer != nullptr ? 1 : 0;
    case Platform::WM_GETICON:
        return 0;
    case Platform::WM_CLOSE:
        // Closing only requests the quit; Shutdown destroys the window at the end of the pass.
        RequestQuit(0);
        return 0;
    case Platform::WM_DESTROY:
        OnExit();
        RemoveListener(this);
        // The posted quit message makes Get return 0, which ends the loop.
        Platform::MessageQueue::PostQuit(exitCode_);
        return 0;
    case Platform::WM_SETCURSOR:
        if (Platform::LoWord(std::uintptr_t(lParam)) == Platform::HTCLIENT) {
            Platform::Cursor::SetArrow();
            return 1;
        }
        break;
    case Platform::WM_KEYDOWN:
        if (wParam == Platform::VK_F11) {
            ToggleConsole();
        } else if (renderer == nullptr) {
            Repaint();
        }
        return 0;
    case Platform::WM_CHAR:
        if (consoleVisible_) {
            OnConsoleChar(std::uint32_t(wParam));
            return 0;
        }
        break;
    case Platform::WM_SYSCHAR:
        // Alt+Enter toggles fullscreen, but only when a renderer exists.
        if (wParam == '\r' && renderer != nullptr) {
            ToggleFullscreen();
            return 0;
        }
        break;
    case Platform::WM_COPYDATA: {
        const auto* copy = reinterpret_cast<const Platform::CopyData*>(lParam);
        if (copy != nullptr) {
            OnCopyData(copy->lpData, copy->cbData);
        }
        // Returns 1 whether or not the text was accepted.
        return 1;
    }
    default:
        break;
    }
    return Platform::MessageQueue::DefaultProcedure(window, message, wParam, lParam);
}

} // namespace NRV::Gamebase
