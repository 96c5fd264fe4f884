#pragma once

// The one SDL_mixer audio device that the sound and the music plug-ins
// share. SDL_mixer is a single shared library in the process, so both
// plug-ins open the same device: the first Open starts SDL's audio and the
// device, every further Open joins it with the format already in use, and
// the device closes with the last Close. Mix_Quit is never called, because
// it would unload the decoders under the other plug-in's feet.

namespace SdlMedia {

// False (with a debug message naming the caller) when no device can be had.
bool OpenMixer(const char* caller);
// Once for every successful OpenMixer.
void CloseMixer();

} // namespace SdlMedia
