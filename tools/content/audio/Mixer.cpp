/*
 * Renders a piece by rendering each note of each part, placing it at its beat plus jitter, and
 * mixing it both into the stereo mix and into one mono send. The send then goes through the
 * reverb, the room is added, a 30 Hz high-pass removes rumble, and a looped render is folded to
 * its body length last.
 */
#include "Mixer.h"

#include "Filters.h"
#include "Reverb.h"

#include <cmath>

namespace Synth {

namespace {

// Byte-wise xor-and-multiply hash of the part's name, so each part's random stream depends on its
// name rather than on its position in the piece.
std::uint64_t HashName(const std::string& name) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Rumble below the music would only eat headroom; one-pole high-pass on both
// channels. Linear, so it keeps a looped render seamless.
void HighPass(StereoBuffer& buffer, double cutoffHz) {
    OnePole left;
    OnePole right;
    left.Set(cutoffHz);
    right.Set(cutoffHz);
    for (std::size_t i = 0; i < buffer.Frames(); ++i) {
        buffer.Left[i] = left.HighPass(buffer.Left[i]);
        buffer.Right[i] = right.HighPass(buffer.Right[i]);
    }
}

} // namespace

std::size_t LoopFrames(const Piece& piece) {
    return static_cast<std::size_t>(
        SecondsToSamples(piece.LengthBeats * piece.Time.SecondsPerBeat()));
}

StereoBuffer RenderPiece(const Piece& piece, const MixOptions& options) {
    const double secondsPerBeat = piece.Time.SecondsPerBeat();
    const std::size_t body = LoopFrames(piece);
    const std::size_t tail = static_cast<std::size_t>(SecondsToSamples(options.TailSeconds));
    StereoBuffer mix(body + tail);
    MonoBuffer send(body + tail, 0.0f);
    const double loopSeconds = static_cast<double>(body) / kSampleRate;

    for (const Part& part : piece.Parts) {
        if (part.Voice == nullptr) {
            continue;
        }
        // Seeding from the options' seed and the name gives a repeatable render; one source serves
        // both jitter and the instrument, so adding a note changes the randomness of every later
        // note in that part.
        Random random(options.Seed ^ HashName(part.Name));
        const float gain = DbToGain(part.GainDb);
        for (const NoteEvent& note : part.Notes) {
            double start = note.Beat * secondsPerBeat + part.Jitter * random.Bipolar();
            if (options.Loop) {
                // Notes outside one pass wrap into it: a flam stroke 10 ms before beat 0 lands 10
                // ms before the end of the loop.
                start = std::fmod(start, loopSeconds);
                if (start < 0.0) {
                    start += loopSeconds;
                }
            } else if (start < 0.0) {
                start = 0.0;
            }
            const PlayedNote played{note.Pitch, note.Length * secondsPerBeat, note.Velocity};
            const MonoBuffer sound = part.Voice->Render(played, random);
            const auto offset = static_cast<std::size_t>(std::lround(start * kSampleRate));
            MixPanned(mix, sound, offset, gain, part.Pan);
            MixInto(send, sound, offset, gain * part.ReverbSend);
        }
    }

    const StereoBuffer wet = Reverberate(send, piece.Room);
    for (std::size_t i = 0; i < mix.Frames(); ++i) {
        mix.Left[i] += wet.Left[i] * piece.RoomLevel;
        mix.Right[i] += wet.Right[i] * piece.RoomLevel;
    }
    HighPass(mix, 30.0);
    if (options.Loop) {
        FoldTail(mix, body);
    }
    return mix;
}

} // namespace Synth
