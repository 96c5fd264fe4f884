#pragma once

// The game's music cross-fade. Play starts a piece at once (fading in from
// silence) when none plays, and otherwise queues it: the playing piece fades
// out over one second, then the new one starts and fades in over the next.
// Update, once a frame, moves the fade and sets the music volume to the
// fade level times the music volume setting (0..100), truncated.
//
// The music object belongs to the caller and may be null (then only the
// fade bookkeeping runs); it is read on every call, so it may change.

#include <string>

namespace Zandrel {
class XMusic;
}

namespace TM {

class MusicFader {
public:
    // path: the file to play, already joined with its folder.
    void Play(Zandrel::XMusic* music, const std::string& path);
    void Update(Zandrel::XMusic* music, float elapsed, int volumeSetting);
    // Starts the piece that should be playing on a music object that was
    // not there when it was asked for, at the fade's present level.
    void Resume(Zandrel::XMusic* music, int volumeSetting);

    const std::string& Current() const { return current_; }
    const std::string& Next() const { return next_; }
    float Fade() const { return fade_; }

private:
    std::string current_;
    std::string next_;
    float fade_ = 0.0f;
};

} // namespace TM
