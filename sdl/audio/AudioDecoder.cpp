/*
 * Turns sound files into PcmClips for effects or into MusicSources for music, choosing by whether
 * the first bytes are Ogg. Ogg clips are decoded whole through OggStream, up to MAX_CLIP_SECONDS.
 * A WAV is read whole by ReadAll and its chunk lengths are checked by ChunksFit. SDL then parses
 * it, and Convert resamples it to 16-bit samples at the mixer's rate, keeping mono and turning
 * every other channel count into stereo. OpenMusic streams Ogg and wraps a whole WAV clip in a
 * ClipSource.
 */
#include "sdl/audio/AudioDecoder.h"

#include "sdl/audio/AudioMixer.h"
#include "sdl/audio/ClipSource.h"
#include "sdl/audio/OggStream.h"

#include <cstring>
#include <vector>

namespace SdlMedia {

namespace {

constexpr int MIN_RATE = 4000;
constexpr int MAX_RATE = 384000;
// Far beyond any effect or WAV piece of the game.
constexpr std::size_t MAX_WAV_BYTES = 256u << 20;

// Whether the file starts like Ogg; the file is back at its start after.
bool IsOgg(SDL_RWops* file) {
    char magic[4] = {};
    std::size_t got = SDL_RWread(file, magic, 1, sizeof magic);
    // Seeks back by the bytes actually read, so a file shorter than 4 bytes is also left at its
    // start.
    SDL_RWseek(file, -Sint64(got), RW_SEEK_CUR);
    return got == sizeof magic && std::memcmp(magic, "OggS", sizeof magic) == 0;
}

// The samples of `spec` converted to the mixer's format; false with the
// reason in `error`.
bool Convert(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length, PcmClip& clip,
             std::string& error) {
    if (spec.freq < MIN_RATE || spec.freq > MAX_RATE || spec.channels < 1) {
        error = "no audio of a rate and channel count it can play";
        return false;
    }
    // Sources with two or more channels are converted to two by the SDL stream.
    clip.channels = spec.channels == 1 ? 1 : 2;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                           Uint8(clip.channels), AudioMixer::RATE);
    if (stream == nullptr) {
        error = std::string("cannot convert its format: ") + SDL_GetError();
        return false;
    }
    // Drops a trailing part frame. With 16-bit stereo a frame is 4 bytes, so 1003 bytes become
    // 1000.
    const Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    length -= length % frameBytes;
    // SDL_AudioStreamPut takes an int length, so longer data fails here.
    bool done = length <= Uint32(SDL_MAX_SINT32) &&
                SDL_AudioStreamPut(stream, data, int(length)) == 0 &&
                SDL_AudioStreamFlush(stream) == 0;
    if (done) {
        int available = SDL_AudioStreamAvailable(stream);
        // The buffer is sized to the bytes on offer, cut to what Get returned, then trimmed to
        // clip.Frames() frames of clip.channels samples each.
        clip.samples.resize(std::size_t(available) / sizeof(std::int16_t));
        int got = SDL_AudioStreamGet(stream, clip.samples.data(), available);
        clip.samples.resize(std::size_t(got > 0 ? got : 0) / sizeof(std::int16_t));
        clip.samples.resize(std::size_t(clip.Frames()) * clip.channels);
    } else {
        error = std::string("cannot convert it: ") + SDL_GetError();
    }
    SDL_FreeAudioStream(stream);
    return done;
}

// The whole file, read in pieces, so no more is held than it really has;
// false past MAX_WAV_BYTES.
bool ReadAll(SDL_RWops* file, std::vector<Uint8>& bytes) {
    Uint8 piece[16384];
    // The size check runs before each read, so at most MAX_WAV_BYTES plus one piece is held before
    // it gives up. The file is closed on both outcomes.
    for (std::size_t got;
         bytes.size() <= MAX_WAV_BYTES && (got = SDL_RWread(file, piece, 1, sizeof piece)) > 0;) {
        bytes.insert(bytes.end(), piece, piece + got);
    }
    SDL_RWclose(file);
    return bytes.size() <= MAX_WAV_BYTES;
}

// SDL's WAV reader allocates a chunk at the length its header claims before
// reading it, so every chunk must fit in the file before SDL sees it.
bool ChunksFit(const std::vector<Uint8>& bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
        return true; // not RIFF at all: SDL refuses it at once
    }
    // Chunks start after the 12-byte RIFF header. Each chunk has a 4-byte id and a little-endian
    // 4-byte length.
    std::size_t at = 12;
    while (bytes.size() - at >= 8) {
        const Uint8* header = bytes.data() + at;
        std::size_t length = std::size_t(header[4]) | std::size_t(header[5]) << 8 |
                             std::size_t(header[6]) << 16 | std::size_t(header[7]) << 24;
        // Compares against the bytes left after this chunk's header.
        if (length > bytes.size() - at - 8) {
            error = "the chunk \"" + std::string(reinterpret_cast<const char*>(header), 4) +
                    "\" runs past the end of the file";
            return false;
        }
        // Odd-length chunks carry one pad byte, so a chunk of length 5 puts the next one 14 bytes
        // further on. An unpadded last chunk then runs past the end and ends the walk.
        at += 8 + length + (length & 1);
        if (at > bytes.size()) {
            break;
        }
    }
    return true;
}

std::shared_ptr<PcmClip> DecodeWav(SDL_RWops* file, std::string& error) {
    std::vector<Uint8> bytes;
    if (!ReadAll(file, bytes)) {
        error = "larger than any sound it plays";
        return nullptr;
    }
    if (!ChunksFit(bytes, error)) {
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The memory stream reads the vector, and freesrc 1 lets SDL close it.
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &data,
                       &length) == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    auto clip = std::make_shared<PcmClip>();
    bool converted = Convert(spec, data, length, *clip, error);
    // Convert has already copied the samples out, so SDL's buffer can be freed.
    SDL_FreeWAV(data);
    return converted ? clip : nullptr;
}

std::shared_ptr<PcmClip> DecodeOgg(SDL_RWops* file, std::string& error) {
    std::unique_ptr<OggStream> ogg = OggStream::Open(file, error);
    if (ogg == nullptr) {
        return nullptr;
    }
    auto clip = std::make_shared<PcmClip>();
    clip->channels = ogg->Channels();
    constexpr int CHUNK = 4096;
    // The cap counts samples: MAX_CLIP_SECONDS of frames at the mixer's rate, times the channel
    // count.
    const std::size_t most = std::size_t(MAX_CLIP_SECONDS) * AudioMixer::RATE * clip->channels;
    while (clip->samples.size() < most) {
        std::size_t used = clip->samples.size();
        clip->samples.resize(used + std::size_t(CHUNK) * clip->channels);
        // Read gives frames, so the samples kept are that count times the channels.
        int got = ogg->Read(clip->samples.data() + used, CHUNK);
        clip->samples.resize(used + std::size_t(got) * clip->channels);
        if (got == 0) {
            break;
        }
    }
    // The last chunk can pass the cap by up to one chunk, so the excess is cut here.
    if (clip->samples.size() > most) {
        clip->samples.resize(most);
    }
    // Gives back the spare capacity left by the chunk-sized growth.
    clip->samples.shrink_to_fit();
    return clip;
}

} // namespace

std::shared_ptr<const PcmClip> DecodeClip(SDL_RWops* file, std::string& error) {
    std::shared_ptr<PcmClip> clip;
    if (file == nullptr) {
        // A null file here means the open failed, and SDL holds the reason.
        error = SDL_GetError();
    } else if (IsOgg(file)) {
        clip = DecodeOgg(file, error);
    } else {
        clip = DecodeWav(file, error);
    }
    // A clip that decoded to no samples counts as a failure.
    if (clip != nullptr && clip->samples.empty()) {
        clip = nullptr;
        error = "no samples";
    }
    return clip;
}

std::shared_ptr<const PcmClip> DecodeClipFile(const std::string& path, std::string& error) {
    return DecodeClip(SDL_RWFromFile(path.c_str(), "rb"), error);
}

std::unique_ptr<MusicSource> OpenMusic(SDL_RWops* file, std::string& error) {
    if (file == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // Music that is not Ogg is decoded whole and played from memory; Ogg streams from the file.
    if (!IsOgg(file)) {
        std::shared_ptr<const PcmClip> clip = DecodeClip(file, error);
        return clip != nullptr ? std::make_unique<ClipSource>(std::move(clip)) : nullptr;
    }
    return OggStream::Open(file, error);
}

std::unique_ptr<MusicSource> OpenMusicFile(const std::string& path, std::string& error) {
    return OpenMusic(SDL_RWFromFile(path.c_str(), "rb"), error);
}

} // namespace SdlMedia
