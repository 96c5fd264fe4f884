/*
 * Reads and writes the system clipboard through SDL, converting between its UTF-8 and the
 * program's code page 1252. Both calls first make sure SDL video is running.
 */
#include "platform/Clipboard.h"

#include "platform/CodePage1252.h"
#include "platform/DebugOutput.h"
#include "platform/SdlWindow.h"

namespace Platform {

std::string Clipboard::Text() {
    if (!EnsureSdlVideo() || SDL_HasClipboardText() == SDL_FALSE) {
        return {};
    }
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr) {
        return {};
    }
    std::string text = Utf8ToCp1252(utf8);
    // SDL allocated this text, so it is freed once the converted copy exists.
    SDL_free(utf8);
    return text;
}

bool Clipboard::SetText(std::string_view text) {
    if (!EnsureSdlVideo()) {
        return false;
    }
    if (SDL_SetClipboardText(Cp1252ToUtf8(text).c_str()) != 0) {
        NRV::DebugPrint("Clipboard::SetText %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace Platform
