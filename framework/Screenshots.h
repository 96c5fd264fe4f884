#pragma once

// The screenshots a player takes with F3. Each is saved into the folder
// given (the per-user folder: nothing is written beside the program) as
// "shot<N>.tga", N the first number from the last one taken in this run
// whose file does not exist yet, so shots of earlier runs are kept. After a
// shot is saved, a note naming the file shows on screen for NOTE_SECONDS;
// a shot that fails shows nothing and reports through DebugPrint.

#include <string>

namespace Zandrel {
class XFont;
class XRenderer;
} // namespace Zandrel

namespace NRV::Gamebase {

class Screenshots {
public:
    static constexpr float NOTE_SECONDS = 3.0f;

    // savedText leads the note ("Screenshot saved:"), the file's path
    // follows. False when the renderer could not save the picture.
    bool Take(Zandrel::XRenderer& renderer, const std::string& folder,
              const std::string& savedText);
    // Counts the note's time down by elapsed seconds.
    void Update(float elapsed);
    // Draws the note on a dark band at the bottom left of a display of that
    // height, clear of its bottom bar; no-op when none shows or the font is
    // null.
    void Draw(Zandrel::XRenderer& renderer, Zandrel::XFont* font, int displayHeight) const;

    // Pictures saved so far in this run.
    int Count() const { return count_; }
    // The note on screen now; empty when none shows.
    const std::string& Note() const { return note_; }

private:
    int count_ = 0;
    int lastNumber_ = 0;
    std::string note_;
    float noteLeft_ = 0.0f;
};

} // namespace NRV::Gamebase
