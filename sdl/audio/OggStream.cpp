/*
 * Wraps a vorbisfile decoder that reads through SDL_RWops callbacks, and an SDL_AudioStream that
 * converts its 16-bit output to the mixer's rate and to mono or stereo. Open checks the first
 * link's format and builds the conversion from it. Read decodes chunks into the stream until it
 * holds the requested bytes or the piece ends, then takes what is there. Rewind seeks to the start
 * and empties the stream. The end of the piece, a read error or a link of another format sets
 * ended_, after which Read only drains the stream.
 */
#include "sdl/audio/OggStream.h"

#include "sdl/audio/AudioMixer.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace SdlMedia {

namespace {

// Holes (lost packets) in a row before the piece is given up.
constexpr int MAX_HOLES = 64;
// The number of bytes asked of each ov_read call, decoded into a buffer on Read's stack.
constexpr int DECODE_BYTES = 4096;
// Rates outside these are no music, and would make the conversion to the
// mixer's rate blow a little data up into a lot.
constexpr long MIN_RATE = 4000;
constexpr long MAX_RATE = 384000;

std::size_t ReadFile(void* buffer, std::size_t size, std::size_t count, void* file) {
    return SDL_RWread(static_cast<SDL_RWops*>(file), buffer, size, count);
}

// vorbisfile expects 0 on success and -1 on failure, while SDL_RWseek returns the new offset.
int SeekFile(void* file, ogg_int64_t offset, int whence) {
    // RW_SEEK_SET/CUR/END are SEEK_SET/CUR/END.
    return SDL_RWseek(static_cast<SDL_RWops*>(file), offset, whence) < 0 ? -1 : 0;
}

int CloseFile(void* file) {
    return SDL_RWclose(static_cast<SDL_RWops*>(file));
}

long TellFile(void* file) {
    return long(SDL_RWtell(static_cast<SDL_RWops*>(file)));
}

} // namespace

OggStream::OggStream() : file_(std::make_unique<OggVorbis_File>()) {}

OggStream::~OggStream() {
    if (fileOpen_) {
        ov_clear(file_.get());
    }
    if (stream_ != nullptr) {
        SDL_FreeAudioStream(stream_);
    }
}

std::unique_ptr<OggStream> OggStream::Open(SDL_RWops* file, std::string& error) {
    if (file == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<OggStream> ogg(new OggStream());
    const ov_callbacks callbacks{ReadFile, SeekFile, CloseFile, TellFile};
    int opened = ov_open_callbacks(file, ogg->file_.get(), nullptr, 0, callbacks);
    if (opened != 0) {
        // A failed open leaves the file to its caller.
        SDL_RWclose(file);
        error = "not Ogg Vorbis (" + std::to_string(opened) + ")";
        return nullptr;
    }
    // From here, ov_clear in the destructor owns the file and closes it through CloseFile, so the
    // early returns below need no close of their own.
    ogg->fileOpen_ = true;
    const vorbis_info* info = ov_info(ogg->file_.get(), -1);
    if (info == nullptr || info->channels < 1 || info->channels > 255 || info->rate < MIN_RATE ||
        info->rate > MAX_RATE) {
        error = "no audio of a rate and channel count it can play";
        return nullptr;
    }
    ogg->sourceChannels_ = info->channels;
    ogg->sourceRate_ = info->rate;
    // A source of three or more channels is mixed down to stereo by the conversion.
    ogg->channels_ = info->channels == 1 ? 1 : 2;
    ogg->stream_ = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(info->channels), int(info->rate),
                                      AUDIO_S16SYS, Uint8(ogg->channels_), AudioMixer::RATE);
    if (ogg->stream_ == nullptr) {
        error = std::string("cannot convert its format: ") + SDL_GetError();
        return nullptr;
    }
    return ogg;
}

bool OggStream::SameFormat(int link) {
    if (link == link_) {
        return true;
    }
    const vorbis_info* info = ov_info(file_.get(), link);
    if (info == nullptr || info->channels != sourceChannels_ || info->rate != sourceRate_) {
        return false;
    }
    link_ = link;
    return true;
}

int OggStream::Read(std::int16_t* out, int frames) {
    if (frames <= 0) {
        return 0;
    }
    const int frameBytes = channels_ * int(sizeof(std::int16_t));
    // With stereo output, 512 frames ask for 2048 bytes.
    const int wanted = frames * frameBytes;
    int holes = 0;
    while (!ended_ && SDL_AudioStreamAvailable(stream_) < wanted) {
        char buffer[DECODE_BYTES];
        int link = 0;
        long got = ov_read(file_.get(), buffer, DECODE_BYTES, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                           &link);
        // Up to 63 holes in a row are skipped; the 64th ends the piece like any other failure.
        if (got == OV_HOLE && ++holes < MAX_HOLES) {
            continue;
        }
        // Data is accepted only in whole source frames, and only from a link with the format the
        // conversion was built for.
        if (got <= 0 || !SameFormat(link) ||
            got % (sourceChannels_ * long(sizeof(std::int16_t))) != 0 ||
            SDL_AudioStreamPut(stream_, buffer, int(got)) != 0) {
            ended_ = true;
            // Flushing releases whatever the conversion still holds back, so the last samples of
            // the piece come out of the stream.
            SDL_AudioStreamFlush(stream_);
        }
    }
    int bytes = SDL_AudioStreamGet(stream_, out, wanted);
    return bytes > 0 ? bytes / frameBytes : 0;
}

bool OggStream::Rewind() {
    if (ov_pcm_seek(file_.get(), 0) != 0) {
        return false;
    }
    SDL_AudioStreamClear(stream_);
    ended_ = false;
    return true;
}

} // namespace SdlMedia
