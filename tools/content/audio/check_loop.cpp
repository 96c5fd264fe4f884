// Decodes Ogg Vorbis files and reports their length, level, DC offset and
// how smooth each one wraps from its end to its start.
#include "LoopCheck.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file.ogg>...\n", argv[0]);
        return 2;
    }
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const auto music = Synth::DecodeVorbis(argv[i]);
        ok = music && Synth::PrintLoopReport(argv[i], Synth::MeasureLoop(*music)) && ok;
    }
    return ok ? 0 : 1;
}
