/*
 * Plays a shared PcmClip as a MusicSource by copying frames from a read position. Rewind sets that
 * position back to 0, so the clip can always loop.
 */
#include "sdl/audio/ClipSource.h"

#include <algorithm>
#include <cstring>

namespace SdlMedia {

MusicSource::~MusicSource() = default;

ClipSource::ClipSource(std::shared_ptr<const PcmClip> clip) : clip_(std::move(clip)) {}

int ClipSource::Channels() const {
    return clip_->channels;
}

int ClipSource::Read(std::int16_t* out, int frames) {
    // A negative request, or a position already at the end, gives 0 frames.
    int count = std::clamp(clip_->Frames() - position_, 0, std::max(frames, 0));
    if (count > 0) {
        std::memcpy(out, clip_->samples.data() + std::size_t(position_) * clip_->channels,
                    std::size_t(count) * clip_->channels * sizeof(std::int16_t));
    }
    position_ += count;
    return count;
}

bool ClipSource::Rewind() {
    position_ = 0;
    return true;
}

} // namespace SdlMedia
