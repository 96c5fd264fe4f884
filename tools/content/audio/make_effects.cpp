// Writes the game's sound effects as <dir>/<Name>.wav.
#include "SoundEffects.h"
#include "WavWriter.h"

#include <cstdio>
#include <string>

// Every effect is attempted even after a failure; ok ends false, and the exit status 1, if any
// effect came back empty or failed to write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-dir>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    for (const Synth::SoundEffect& effect : Synth::RenderSoundEffects()) {
        if (effect.Samples.empty()) {
            std::fprintf(stderr, "make_effects %s could not be rendered\n", effect.Name.c_str());
            ok = false;
            continue;
        }
        // ok stays on the right of &&, so WriteWav still runs after an earlier failure.
        ok = Synth::WriteWav(dir + "/" + effect.Name + ".wav", effect.Samples) && ok;
    }
    return ok ? 0 : 1;
}
