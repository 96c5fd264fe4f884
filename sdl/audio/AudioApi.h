#pragma once

// The audio library is one shared object in the process, loaded with the
// first plug-in that needs it, so that the sound and the music plug-ins mix
// into the same device. Everything marked with this macro is its interface;
// the rest, and the static libraries inside it, stay hidden.

#define TINMARCH_AUDIO_API __attribute__((visibility("default")))
