#pragma once

// Music played from a clip decoded in memory (a WAV piece is small enough).

#include "sdl/audio/MusicSource.h"
#include "sdl/audio/PcmClip.h"

#include <memory>

namespace SdlMedia {

class TINMARCH_AUDIO_API ClipSource : public MusicSource {
public:
    explicit ClipSource(std::shared_ptr<const PcmClip> clip);

    int Channels() const override;
    int Read(std::int16_t* out, int frames) override;
    bool Rewind() override;

private:
    std::shared_ptr<const PcmClip> clip_;
    int position_ = 0;
};

} // namespace SdlMedia
