#pragma once

// An Ogg Vorbis file decoded a few kilobytes at a time, as the mixer asks,
// and converted to the mixer's rate (mono stays mono, more channels become
// stereo). The file stays open, and only it, the decoder's state and a
// little converted audio are held: a piece costs about the same memory
// whatever its length.
//
// A chained file whose later part changes rate or channels ends there; a
// read error ends the piece. Damaged input never reads outside its buffers.

#include "sdl/audio/MusicSource.h"

#include <SDL.h>

#include <memory>
#include <string>

struct OggVorbis_File;

namespace SdlMedia {

class TINMARCH_AUDIO_API OggStream : public MusicSource {
public:
    // Takes the file, which is closed with the stream or at once on
    // failure; null with the reason in `error` when it is no Ogg Vorbis.
    static std::unique_ptr<OggStream> Open(SDL_RWops* file, std::string& error);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    int Channels() const override { return channels_; }
    int Read(std::int16_t* out, int frames) override;
    bool Rewind() override;

private:
    OggStream();
    // Whether the decoder's current link still has the rate and channels
    // the conversion was built for.
    bool SameFormat(int link);

    std::unique_ptr<OggVorbis_File> file_;
    bool fileOpen_ = false;
    SDL_AudioStream* stream_ = nullptr;
    int channels_ = 0;
    int sourceChannels_ = 0;
    long sourceRate_ = 0;
    int link_ = -1;
    bool ended_ = false;
};

} // namespace SdlMedia
