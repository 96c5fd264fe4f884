/*
 * Renders each sound effect from its own fixed seed, so one effect never depends on another's
 * random draws. Struck sounds are built from AddModes (decaying sine resonances) and AddContact
 * (short filtered noise bursts), plus swept oscillators and noise. LevelDone instead writes a
 * short Piece, mixes it with RenderPiece and folds it to mono. Every effect then passes through
 * Finish for trimming, fading and its peak level. RenderSoundEffects returns them in a fixed order
 * under their asset names.
 */
#include "SoundEffects.h"

#include "Dsp.h"
#include "Envelope.h"
#include "Filters.h"
#include "Mixer.h"
#include "Notation.h"
#include "Oscillators.h"
#include "Percussion.h"
#include "Reverb.h"
#include "Winds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Synth {

namespace {

double Time(std::size_t frame) {
    return static_cast<double>(frame) / kSampleRate;
}

MonoBuffer Silence(double seconds) {
    return MonoBuffer(static_cast<std::size_t>(SecondsToSamples(seconds)), 0.0f);
}

// Converts a time in seconds to a frame index, truncating.
std::size_t At(double seconds) {
    return static_cast<std::size_t>(SecondsToSamples(seconds));
}

// One resonance of a struck body: the building block of knocks and clicks.
struct Mode {
    double Hz;
    double Level;
    double Decay;
};

void AddModes(MonoBuffer& out, double start, const std::vector<Mode>& modes, double gain,
              Random& random) {
    for (const Mode& mode : modes) {
        SineOscillator osc(random.Unit());
        const double length = std::min(mode.Decay * 9.0, Time(out.size()) - start);
        for (std::size_t i = At(start); i < out.size(); ++i) {
            const double t = Time(i) - start;
            if (t >= length) {
                break;
            }
            out[i] += static_cast<float>(osc.Next(mode.Hz) * mode.Level * gain *
                                         Strike(t, 0.0004, mode.Decay, length));
        }
    }
}

// A short burst of filtered noise: the contact of the strike itself.
void AddContact(MonoBuffer& out, double start, double cutoffHz, double decay, double gain,
                Random& random) {
    StateVariableFilter filter;
    filter.Set(cutoffHz, 0.8);
    // The burst lasts eight decay constants; a 0.003 s decay gives 24 ms.
    const double length = decay * 8.0;
    for (std::size_t i = At(start); i < out.size(); ++i) {
        const double t = Time(i) - start;
        if (t >= length) {
            break;
        }
        out[i] += static_cast<float>(filter.LowPass(random.Bipolar()) * gain *
                                     Strike(t, 0.0002, decay, length));
    }
}

// Cuts the end where it has fallen 70 dB below the peak, fades the last
// milliseconds to zero, then sets the peak level.
void Finish(MonoBuffer& out, double peakDb) {
    // The peak is first brought to 0 dB, so the fixed -70 dB threshold below is measured against
    // the peak.
    NormalisePeak(out, 0.0);
    const float floor = DbToGain(-70.0);
    std::size_t end = out.size();
    // Scans back from the end past every sample below the floor. An all-quiet buffer ends with end
    // at 0.
    while (end > 0 && std::fabs(out[end - 1]) < floor) {
        --end;
    }
    // Keeps 5 ms after the last sample above the floor, but never grows the buffer.
    out.resize(std::min(out.size(), end + At(0.005)));
    FadeEdges(out, 16, At(0.006));
    // The final peak level is set only after trimming and fading, so the fade cannot lower it.
    NormalisePeak(out, peakDb);
}

MonoBuffer Place() {
    Random random(0x501ace);
    MonoBuffer out = Silence(0.3);
    // The table's dull thud under the block's own knock.
    SineOscillator thud(0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // The thud starts at 160 Hz and falls towards 105 Hz with a 15 ms time constant.
        out[i] += static_cast<float>(thud.Next(105.0 + 55.0 * std::exp(-t / 0.015)) * 0.8 *
                                     Strike(t, 0.0015, 0.04, 0.25));
    }
    const std::vector<Mode> wood = {
        {540.0, 0.5, 0.045}, {1230.0, 0.32, 0.028}, {2080.0, 0.2, 0.016}, {3370.0, 0.09, 0.009}};
    AddModes(out, 0.0, wood, 1.0, random);
    AddContact(out, 0.0, 4000.0, 0.003, 0.6, random);
    // The block rocks once and settles.
    AddModes(out, 0.016, wood, 0.3, random);
    AddContact(out, 0.016, 3000.0, 0.002, 0.2, random);
    Finish(out, -6.0);
    return out;
}

MonoBuffer Pick() {
    Random random(0x91c4);
    MonoBuffer out = Silence(0.25);
    const std::vector<Mode> wood = {
        {820.0, 0.4, 0.028}, {1760.0, 0.28, 0.018}, {2900.0, 0.14, 0.01}};
    AddModes(out, 0.0, wood, 0.8, random);
    AddContact(out, 0.0, 5000.0, 0.002, 0.35, random);
    // A small upward pop: the block leaving the surface.
    SineOscillator pop(0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // The pop rises linearly from 420 Hz to 1120 Hz over 50 ms, then holds there.
        out[i] += static_cast<float>(pop.Next(420.0 + 700.0 * std::min(1.0, t / 0.05)) * 0.45 *
                                     Strike(t, 0.002, 0.025, 0.12));
    }
    // And the air it moves.
    StateVariableFilter swish;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // The band-pass is retuned on every sample, sweeping its centre from 900 Hz to 2700 Hz
        // over the first 100 ms.
        swish.Set(900.0 + 1800.0 * std::min(1.0, t / 0.1), 2.0);
        out[i] +=
            static_cast<float>(swish.BandPass(random.Bipolar()) * 0.3 * Strike(t, 0.02, 0.04, 0.2));
    }
    Finish(out, -6.0);
    return out;
}

MonoBuffer Rotate() {
    Random random(0x2074a7e);
    MonoBuffer out = Silence(0.1);
    // Two teeth of the ratchet pass the pawl, the second more softly.
    for (auto [start, gain] : {std::pair{0.0, 1.0}, std::pair{0.026, 0.6}}) {
        // The second strike comes 26 ms after the first at 0.6 of the gain. Its contact burst is
        // also scaled, to half that gain.
        AddModes(out, start, {{4200.0, 0.5, 0.006}, {2350.0, 0.3, 0.009}}, gain, random);
        AddContact(out, start, 7000.0, 0.0018, 0.5 * gain, random);
    }
    Finish(out, -8.0);
    return out;
}

MonoBuffer Button() {
    Random random(0xb077);
    MonoBuffer out = Silence(0.06);
    AddModes(out, 0.0, {{1500.0, 1.0, 0.006}, {3100.0, 0.25, 0.003}}, 1.0, random);
    AddContact(out, 0.0, 2500.0, 0.0015, 0.3, random);
    // Button is finished far below the other effects.
    Finish(out, -20.0);
    return out;
}

MonoBuffer Goal() {
    Random random(0x90a1);
    MonoBuffer dry = Silence(1.6);
    const Glockenspiel bell;
    MixInto(dry, bell.Render({88.0, 0.2, 0.7f}, random), 0, 1.0f);         // E6
    // The second bell strikes 90 ms after the first; both mix into the 1.6 s dry buffer.
    MixInto(dry, bell.Render({95.0, 0.2, 0.85f}, random), At(0.09), 1.0f); // B6
    // Width 0 makes both reverb sides the same average, so adding Left and Right below gives 0.35
    // times their sum. The reverb output has the dry buffer's length, so the indices match.
    const StereoBuffer room = Reverberate(dry, RoomSettings{0.7, 0.3, 0.0});
    MonoBuffer out = dry;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += 0.35f * (room.Left[i] + room.Right[i]);
    }
    Finish(out, -6.0);
    return out;
}

MonoBuffer LevelDone() {
    Piece fanfare;
    fanfare.Title = "LevelDone";
    // At four beats to a bar, 8 beats make two bars. The snare's 16 sixteenth steps and the drums'
    // 4 one-beat steps each fill one bar.
    fanfare.Time = Meter{140.0, 4.0, 1.0};
    fanfare.LengthBeats = 8.0;
    fanfare.Room = RoomSettings{0.75, 0.3, 0.8};
    const Instrument* trumpet = fanfare.AddInstrument<Trumpet>();
    const Instrument* tuba = fanfare.AddInstrument<Tuba>();
    const Instrument* snare = fanfare.AddInstrument<SnareDrum>();
    const Instrument* bassDrum = fanfare.AddInstrument<BassDrum>();
    const Instrument* cymbals = fanfare.AddInstrument<Cymbals>();

    Part& lead = fanfare.AddPart("lead", trumpet);
    lead.Pan = -0.2f;
    WriteLine(fanfare, lead, 0.0, "!f ^g4e3 ^g4e3 ^g4e3 >c5q. ^g4e c5e. e5s | >g5h. rq");
    Part& second = fanfare.AddPart("second", trumpet);
    second.Pan = 0.25f;
    second.GainDb = -3.0f;
    WriteLine(fanfare, second, 0.0, "!mf ^e4e3 ^e4e3 ^e4e3 >g4q. ^e4e g4e. c5s | >e5h. rq");
    Part& low = fanfare.AddPart("low", tuba);
    low.GainDb = -2.0f;
    WriteLine(fanfare, low, 0.0, "!f rq >c3q. ^g2e e2e. g2s | >c3h. rq");
    Part& drum = fanfare.AddPart("snare", snare);
    drum.GainDb = -6.0f;
    drum.Pan = 0.1f;
    WriteDrums(fanfare, drum, 0.0, 0.25, "f...F.....x.r--- | X...............");
    Part& boom = fanfare.AddPart("bass drum", bassDrum);
    boom.GainDb = -4.0f;
    WriteDrums(fanfare, boom, 0.0, 1.0, "..X. | X...");
    Part& crash = fanfare.AddPart("cymbals", cymbals);
    crash.GainDb = -10.0f;
    WriteDrums(fanfare, crash, 0.0, 1.0, ".... | X...");

    MixOptions options;
    options.Loop = false;
    // Without looping, the mix keeps 1.2 s after the last beat for the notes and room to ring out.
    options.TailSeconds = 1.2;
    options.Seed = 0xfa2fa2e;
    const StereoBuffer mix = RenderPiece(fanfare, options);
    // The stereo mix is folded to mono by averaging its two sides.
    MonoBuffer out(mix.Frames());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = 0.5f * (mix.Left[i] + mix.Right[i]);
    }
    // If the score had notation mistakes, an empty buffer is returned instead of the effect, and
    // Finish is skipped.
    if (fanfare.Errors != 0) {
        return {};
    }
    Finish(out, -6.0);
    return out;
}

MonoBuffer Splash() {
    Random random(0x5b1a54);
    MonoBuffer out = Silence(1.0);
    // The body breaking the surface: noise whose brightness falls away.
    StateVariableFilter surface;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        // The low-pass cutoff falls from 4400 Hz towards 600 Hz with an 80 ms time constant.
        surface.Set(600.0 + 3800.0 * std::exp(-t / 0.08), 0.9);
        out[i] += static_cast<float>(surface.LowPass(random.Bipolar()) * 0.9 *
                                     Strike(t, 0.004, 0.11, 0.6));
    }
    // The plop of the cavity closing.
    SineOscillator plop(0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i) - 0.035;
        out[i] +=
            static_cast<float>(plop.Next(380.0 - 220.0 * std::min(1.0, std::max(0.0, t) / 0.06)) *
                               0.55 * Strike(t, 0.003, 0.04, 0.15));
    }
    // Bubbles rising after it: each a short upward chirp.
    for (int b = 0; b < 14; ++b) {
        // The product of two draws crowds the starts towards the front, between 0.08 s and 0.63 s.
        const double start = 0.08 + random.Range(0.0, 0.55) * random.Range(0.3, 1.0);
        const double hz = random.Range(520.0, 1400.0);
        const double length = random.Range(0.02, 0.05);
        // Later bubbles are quieter: a bubble starting at 0.5 s keeps half its drawn level.
        const double level = random.Range(0.08, 0.25) * (1.0 - start);
        SineOscillator bubble(0.0);
        for (std::size_t i = At(start); i < out.size(); ++i) {
            const double t = Time(i) - start;
            if (t >= length) {
                break;
            }
            // Each chirp rises to 2.2 times its starting frequency over its own length.
            out[i] += static_cast<float>(bubble.Next(hz * (1.0 + 1.2 * t / length)) * level *
                                         Strike(t, 0.002, length * 0.5, length));
        }
    }
    // Droplets falling back.
    for (int d = 0; d < 6; ++d) {
        const double start = random.Range(0.15, 0.5);
        // Each droplet is a single mode with a random pitch and level and a fixed 8 ms decay.
        AddModes(out, start, {{random.Range(1800.0, 3200.0), random.Range(0.04, 0.1), 0.008}}, 1.0,
                 random);
    }
    Finish(out, -6.0);
    return out;
}

} // namespace

std::vector<SoundEffect> RenderSoundEffects() {
    std::vector<SoundEffect> effects;
    // Each effect is rendered in full at the moment it is pushed. The name strings are the asset
    // names.
    effects.push_back({"Place", Place()});
    effects.push_back({"Pick", Pick()});
    effects.push_back({"Rotate", Rotate()});
    effects.push_back({"Button", Button()});
    effects.push_back({"Goal", Goal()});
    effects.push_back({"LevelDone", LevelDone()});
    effects.push_back({"Splash", Splash()});
    return effects;
}

} // namespace Synth
