#pragma once

// Sound files into the mixer's format. The format is told by the file's
// first bytes: "OggS" is Ogg Vorbis, anything else is read as WAV (SDL's
// reader: PCM, float, A-law, mu-law and ADPCM). A WAV is read whole first,
// up to 256 MB, and refused when a chunk claims more bytes than follow it.
// Rates outside 4..384 kHz are refused; a clip decoded whole from Ogg
// Vorbis is cut at MAX_CLIP_SECONDS, which no effect comes near.
//
// Every failure returns null with the reason in `error`, for the caller to
// report under its own name (the library has no debug output of its own:
// a test's capture listens to the caller's). The functions that take an
// SDL_RWops take it over and close it.

#include "sdl/audio/AudioApi.h"
#include "sdl/audio/MusicSource.h"
#include "sdl/audio/PcmClip.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace SdlMedia {

inline constexpr int MAX_CLIP_SECONDS = 300;

// The whole sound, for an effect.
TINMARCH_AUDIO_API std::shared_ptr<const PcmClip> DecodeClip(SDL_RWops* file, std::string& error);
TINMARCH_AUDIO_API std::shared_ptr<const PcmClip> DecodeClipFile(const std::string& path,
                                                                 std::string& error);

// A piece of music: Ogg Vorbis streams from the file, WAV is decoded whole.
TINMARCH_AUDIO_API std::unique_ptr<MusicSource> OpenMusic(SDL_RWops* file, std::string& error);
TINMARCH_AUDIO_API std::unique_ptr<MusicSource> OpenMusicFile(const std::string& path,
                                                              std::string& error);

} // namespace SdlMedia
