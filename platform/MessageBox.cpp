/*
 * Shows a Windows-style message box through SDL. The code page 1252 texts are converted to UTF-8,
 * the low nibble of the type chooses the buttons and the next nibble chooses the icon. When there
 * is no real display, or SDL cannot show the box, the message goes to standard error and the first
 * button is the answer.
 */
#include "platform/MessageBox.h"

#include "platform/CodePage1252.h"
#include "platform/SdlWindow.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Platform {

int ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                   std::uint32_t type) {
    // Any button-set value other than these two, including MB_OK, gets a single OK button.
    const bool yesNo = (type & 0xF) == MB_YESNO;
    const bool okCancel = (type & 0xF) == MB_OKCANCEL;
    const int first = yesNo ? IDYES : IDOK;
    const std::string utf8Text = Cp1252ToUtf8(text);
    const std::string utf8Caption = Cp1252ToUtf8(caption);

    // The driver name is asked for only while the video subsystem is initialised.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool display = driver != nullptr && std::strcmp(driver, "dummy") != 0;
    if (!display) {
        std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
        return first;
    }

    SDL_MessageBoxButtonData buttons[2] = {};
    int count = 1;
    // The first button is the default for Return, and the second (when present) for Escape.
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, first, yesNo ? "Yes" : "OK"};
    if (yesNo || okCancel) {
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, yesNo ? IDNO : IDCANCEL,
                      yesNo ? "No" : "Cancel"};
        count = 2;
    }
    std::uint32_t flags = SDL_MESSAGEBOX_INFORMATION;
    // Any icon value other than error or warning shows the information icon.
    if ((type & 0xF0) == MB_ICONERROR) {
        flags = SDL_MESSAGEBOX_ERROR;
    } else if ((type & 0xF0) == MB_ICONWARNING) {
        flags = SDL_MESSAGEBOX_WARNING;
    }
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = SdlWindowOf(owner);
    data.title = utf8Caption.c_str();
    data.message = utf8Text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int answer = first;
    // A failed SDL box falls back to the same stderr line and first-button answer as the headless
    // path.
    if (SDL_ShowMessageBox(&data, &answer) != 0) {
        std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
        return first;
    }
    // A negative answer means the box was closed without a button. It counts as the Escape button
    // when there are two and as the first otherwise; for example, a Yes/No box closed this way
    // answers IDNO.
    return answer < 0 ? (count == 2 ? buttons[1].buttonid : first) : answer;
}

} // namespace Platform
