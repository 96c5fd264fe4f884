// What the mixer plays: a piece made of parts, each a list of notes on one
// instrument. Times are in beats (quarter notes) so a score reads like music;
// the piece's tempo turns them into seconds.
#pragma once

#include "Instrument.h"
#include "Reverb.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Synth {

struct NoteEvent {
    double Beat = 0.0;   // onset, may be negative for a grace note before 0
    double Length = 1.0; // how long the note is held, in beats
    double Pitch = 60.0; // MIDI note number
    float Velocity = 0.7f;
};

struct Part {
    std::string Name; // also seeds the part's random source
    const Instrument* Voice = nullptr;
    float GainDb = 0.0f;
    float Pan = 0.0f;        // -1 left .. +1 right
    float ReverbSend = 0.2f; // share of the part sent to the room
    double Jitter = 0.0;     // seconds of random timing spread, a player's looseness
    std::vector<NoteEvent> Notes;
};

struct Meter {
    double Tempo = 120.0;     // quarter notes per minute
    double BeatsPerBar = 2.0; // in quarter notes: 2 for 2/4, 3 for 6/8
    double Pulse = 1.0;       // the felt beat in quarter notes: 1 in 2/4, 1.5 in 6/8

    double SecondsPerBeat() const { return 60.0 / Tempo; }
};

class Piece {
public:
    std::string Title;
    Meter Time;
    double LengthBeats = 0.0;
    RoomSettings Room;
    float RoomLevel = 1.0f;
    int Errors = 0; // notation mistakes found while the score was written

    // The piece owns its instruments; parts point at them.
    template <class T, class... Args>
    const Instrument* AddInstrument(Args&&... args) {
        Instruments.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return Instruments.back().get();
    }

    Part& AddPart(std::string name, const Instrument* voice) {
        Parts.push_back(Part{std::move(name), voice, 0.0f, 0.0f, 0.2f, 0.0, {}});
        return Parts.back();
    }

    // A deque, so a reference from AddPart stays valid as parts are added.
    std::deque<Part> Parts;

private:
    std::vector<std::unique_ptr<Instrument>> Instruments;
};

} // namespace Synth
