// Renders the marches, writes them as Ogg Vorbis and checks each file's
// loop point by decoding it again. With --wav it also writes the rendered
// mix as WAV beside each file, for listening and analysis.
#include "LoopCheck.h"
#include "Marches.h"
#include "Mixer.h"
#include "VorbisWriter.h"
#include "WavWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Mono at a modest quality: the marches play under the game from a small
// install, and a march band's stereo picture is little of their charm.
constexpr float kQuality = 0.0f;
constexpr int kChannels = 1;

// Loudness of each piece as RMS in dBFS: the in-game march sits lower, as
// it plays under a player's thinking for many minutes.
constexpr double kTitleRmsDb = -17.0;
constexpr double kIngameRmsDb = -20.0;
constexpr double kPeakCeilingDb = -1.0;

bool Produce(Synth::Piece piece, const std::string& path, double rmsDb, std::uint64_t seed,
             bool wav) {
    if (piece.Errors != 0) {
        std::fprintf(stderr, "make_music %s has %d notation errors\n", piece.Title.c_str(),
                     piece.Errors);
        return false;
    }
    Synth::MixOptions options;
    options.Loop = true;
    options.TailSeconds = 4.0;
    options.Seed = seed;
    Synth::StereoBuffer mix = Synth::RenderPiece(piece, options);
    if (kChannels == 1) {
        for (std::size_t i = 0; i < mix.Frames(); ++i) {
            mix.Left[i] = mix.Right[i] = 0.5f * (mix.Left[i] + mix.Right[i]);
        }
    }
    Synth::NormaliseLoudness(mix, rmsDb, kPeakCeilingDb);
    if (wav && !Synth::WriteWav(path + ".wav", mix)) {
        return false;
    }
    if (!Synth::WriteVorbis(path, mix, kQuality, piece.Title, kChannels)) {
        return false;
    }
    const auto decoded = Synth::DecodeVorbis(path);
    if (!decoded) {
        return false;
    }
    if (decoded->Frames() != mix.Frames()) {
        std::fprintf(stderr, "make_music %s decodes to %zu frames, not %zu\n", path.c_str(),
                     decoded->Frames(), mix.Frames());
        return false;
    }
    return Synth::PrintLoopReport(path, Synth::MeasureLoop(*decoded));
}

} // namespace

int main(int argc, char** argv) {
    const bool wav = argc == 3 && std::strcmp(argv[2], "--wav") == 0;
    if (argc != 2 && !wav) {
        std::fprintf(stderr, "usage: %s <output-dir> [--wav]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = Produce(Synth::TitleMarch(), dir + "/title.mid.ogg", kTitleRmsDb, 0x7171e, wav);
    ok = Produce(Synth::IngameMarch(), dir + "/ingame1.mid.ogg", kIngameRmsDb, 0x1a9a3e, wav) && ok;
    return ok ? 0 : 1;
}
