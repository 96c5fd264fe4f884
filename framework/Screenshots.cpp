/*
 * Saves a player's screenshot under the next free "shot<N>.tga" name and keeps a short note naming
 * the file for drawing. Take picks the name, saves the picture and starts the note's time. Update
 * counts that time down and clears the note once it reaches zero or below. Draw paints the note
 * while it is non-empty. The three share note_ and noteLeft_, so Update must get each frame's
 * elapsed time or the note never goes away.
 */
#include "framework/Screenshots.h"

#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "plugins/XRenderer.h"

#include <sys/stat.h>

namespace NRV::Gamebase {

namespace {

// Any path stat can reach counts as taken, so a folder with that name also skips the number.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// White on a dark band, so the note reads on every background; above the
// bottom bar where screens keep their buttons and counters.
constexpr std::uint32_t BAND = 0xC0000000u;
constexpr std::uint32_t TEXT = 0xFFFFFFFFu;
constexpr float MARGIN = 8.0f;
constexpr float PADDING = 4.0f;
constexpr float ABOVE_BOTTOM = 64.0f;

} // namespace

bool Screenshots::Take(Zandrel::XRenderer& renderer, const std::string& folder,
                       const std::string& savedText) {
    std::string path;
    do {
        // Numbering goes on from lastNumber_: with lastNumber_ 0 and shot1.tga and shot2.tga left
        // by an earlier run, the loop tries 1, 2 and 3, then saves shot3.tga and leaves
        // lastNumber_ at 3.
        path = Platform::Folders::Join(folder, "shot" + std::to_string(++lastNumber_) + ".tga");
    } while (Exists(path));
    if (!renderer.SaveScreenshot(path)) {
        DebugPrint("Screenshots::Take %s not saved", path.c_str());
        // Gives the number back, so the next Take tries the same name again.
        --lastNumber_;
        return false;
    }
    ++count_;
    note_ = savedText + " " + path;
    noteLeft_ = NOTE_SECONDS;
    return true;
}

void Screenshots::Update(float elapsed) {
    if (note_.empty()) {
        return;
    }
    noteLeft_ -= elapsed;
    if (noteLeft_ <= 0.0f) {
        note_.clear();
    }
}

void Screenshots::Draw(Zandrel::XRenderer& renderer, Zandrel::XFont* font,
                       int displayHeight) const {
    if (note_.empty() || font == nullptr) {
        return;
    }
    const float width = float(font->TextWidth(note_));
    const float height = float(font->LineHeight());
    // With display height 600 and line height 16, y is 600 - 64 - 16 = 520; the band runs from 516
    // to 540, so 60 pixels stay clear at the bottom.
    const float y = float(displayHeight) - ABOVE_BOTTOM - height;
    renderer.SetBlendMode(1);
    renderer.DrawBox(MARGIN - PADDING, y - PADDING, width + 2 * PADDING, height + 2 * PADDING, BAND,
                     BAND, BAND, BAND, 0);
    renderer.DrawText(font, MARGIN, y, note_, TEXT, 0);
}

} // namespace NRV::Gamebase
