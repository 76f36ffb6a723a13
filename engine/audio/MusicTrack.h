#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Envelope.h"
#include "engine/audio/Oscillator.h"

namespace engine {

// A synthesiser voice of a piece of music.
struct MusicInstrument {
    SynthWave wave = SynthWave::Sine;
    float volume = 0.3f;  // 0..1
    Envelope envelope;
    float lowpassHz = 0;  // filter cutoff; 0: no filter
    float drop = 0;       // semitones the pitch falls over the envelope's attack and decay (drums)
    float noteHz = 440;   // the pitch of an "x" in a pattern
};

// A piece of music written as patterns of notes, in a file of content/music/:
//   {"tempo": 120, "beatsPerBar": 4, "stepsPerBeat": 4,
//    "instruments": {"bass": {"wave": "saw", "volume": 0.3, "attack": 0.005, "decay": 0.1,
//                             "sustain": 0.5, "release": 0.05, "lowpass": 800, "drop": 0, "note": "A4"}},
//    "patterns": {"verse": {"bass": "C2 - . C2 . . G1 -  C2 . Eb2 . G2 - . ."}},
//    "sections": {"run": {"order": ["verse", "verse"], "loop": true, "transpose": 0}}}
// A pattern gives each instrument one token per step, whole bars long: a note ("C4", "F#3",
// "Bb2"), notes sounded together ("C4+E4+G4"), "x" for the instrument's own note, "-" to hold
// the step before one step longer, "." for a rest. A section plays its patterns in order, once
// or round and round, shifted by `transpose` semitones.
class MusicTrack {
public:
    struct Note {
        int step = 0;        // from the start of the pattern
        int instrument = 0;  // index into instruments
        float hz = 440;
        int steps = 1;  // length
    };
    struct Pattern {
        std::string name;
        int steps = 0;
        std::vector<Note> notes;          // in step order
        std::vector<uint32_t> firstNote;  // index of the first note of each step; steps + 1 entries
    };
    struct Section {
        std::string name;
        std::vector<int> order;  // pattern indices
        bool loop = true;
        int transpose = 0;  // semitones
    };

    float tempo = 120;  // beats a minute
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    std::vector<MusicInstrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;

    // Throws ContentError naming `label` and the member at fault.
    static MusicTrack Parse(const nlohmann::json& j, const std::string& label);

    // The section's index, or -1.
    int FindSection(std::string_view name) const;
    int StepsPerBar() const { return beatsPerBar * stepsPerBeat; }
    double SamplesPerStep(int sampleRate) const {
        return 60.0 * sampleRate / (static_cast<double>(tempo) * stepsPerBeat);
    }
    // The sample at which step `step` (counted from the start of a section) begins.
    int64_t StepOnset(int64_t step, int sampleRate) const {
        return std::llround(static_cast<double>(step) * SamplesPerStep(sampleRate));
    }
};

}  // namespace engine
