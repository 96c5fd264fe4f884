// Feeds outside bytes to the audio decoders the way the plug-ins use them:
// decoded whole as an effect, and streamed as a looping piece through the
// mixer, which reads, loops and rewinds whatever the decoder makes of them.

#include "sdl/audio/AudioDecoder.h"
#include "sdl/audio/AudioMixer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int length = int(size);
    std::string error;
    std::shared_ptr<const SdlMedia::PcmClip> clip =
        SdlMedia::DecodeClip(SDL_RWFromConstMem(data, length), error);
    std::unique_ptr<SdlMedia::MusicSource> music =
        SdlMedia::OpenMusic(SDL_RWFromConstMem(data, length), error);

    SdlMedia::AudioMixer mixer;
    if (clip != nullptr) {
        mixer.Play(clip, 70);
    }
    if (music != nullptr) {
        mixer.PlayMusic(std::move(music), true);
    }
    std::vector<std::int16_t> out(2 * 4096);
    for (int block = 0; block < 8; ++block) {
        mixer.Mix(out.data(), 4096);
    }
    return 0;
}
