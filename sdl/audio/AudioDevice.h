#pragma once

// The one audio device of the process, shared by the sound and the music
// plug-ins: the first Open starts SDL's audio and opens the device (44.1 kHz
// 16-bit stereo, about 23 ms a buffer, short enough for an effect to follow a
// click at once; SDL converts to whatever the hardware takes), every further
// Open joins it, and the last Close closes it and forgets everything the
// mixer held. Open and Close belong to the main thread.
//
// The device's AudioMixer is reached only through a Lock, which holds the
// audio thread off while it lives; keep it short (decode before, free
// after). Works on SDL's dummy audio driver, so the program runs headless.

#include "sdl/audio/AudioApi.h"
#include "sdl/audio/AudioMixer.h"

#include <string>

namespace SdlMedia {

class TINMARCH_AUDIO_API AudioDevice {
public:
    // False, with SDL's reason in `error`, when no device can be had.
    static bool Open(std::string& error);
    // Once for every successful Open.
    static void Close();
    static bool IsOpen();

    class TINMARCH_AUDIO_API Lock {
    public:
        Lock();
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        // Null while no device is open.
        AudioMixer* Mixer() const { return mixer_; }

    private:
        AudioMixer* mixer_ = nullptr;
    };
};

} // namespace SdlMedia
