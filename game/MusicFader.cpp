/*
 * Carries out the class's cross-fade. Play either starts a piece muted or queues it in next_.
 * Update raises fade_ toward 1 while nothing is queued and lowers it toward 0 while something is,
 * swapping the pieces when it reaches 0. Resume replays current_ on a music object that was absent
 * before.
 */
#include "game/MusicFader.h"

#include "plugins/XMusic.h"

#include <algorithm>

namespace TM {

void MusicFader::Play(Zandrel::XMusic* music, const std::string& path) {
    if (path == current_) {
        return;
    }
    // Nothing is playing, so the piece starts muted and Update raises the volume: after 0.25 s at
    // setting 80 the volume is int(0.25 * 80) = 20.
    if (current_.empty()) {
        current_ = path;
        fade_ = 0.0f;
        if (music) {
            music->Play(path);
            music->SetVolume(0);
            music->SetLooping(true);
        }
        return;
    }
    // Queueing sets the fade back to full, so the fade-out always takes one second of elapsed
    // time, whatever level a fade-in had reached.
    fade_ = 1.0f;
    next_ = path;
}

void MusicFader::Resume(Zandrel::XMusic* music, int volumeSetting) {
    if (music == nullptr || current_.empty()) {
        return;
    }
    music->Play(current_);
    music->SetVolume(int(fade_ * float(volumeSetting)));
    music->SetLooping(true);
}

void MusicFader::Update(Zandrel::XMusic* music, float elapsed, int volumeSetting) {
    if (next_.empty()) {
        if (fade_ < 1.0f) {
            fade_ = std::min(fade_ + elapsed, 1.0f);
            if (music) {
                music->SetVolume(int(fade_ * float(volumeSetting)));
            }
        }
        return;
    }
    fade_ -= elapsed;
    if (fade_ <= 0.0f) {
        fade_ = 0.0f;
        // The swap happens at silence, so the new piece starts at volume 0 and the next calls fade
        // it in through the first branch.
        current_ = next_;
        next_.clear();
        if (music) {
            music->SetVolume(0);
            music->Stop();
            music->Play(current_);
            music->SetLooping(true);
        }
        return;
    }
    if (music) {
        music->SetVolume(int(fade_ * float(volumeSetting)));
    }
}

} // namespace TM
