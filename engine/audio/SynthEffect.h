#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Envelope.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRules.h"

namespace engine {

// One voice of an effect: a waveform whose pitch glides from `fromHz` to `toHz` over `seconds`,
// shaped by an envelope and, when given, a low-pass filter whose cutoff glides too.
struct SynthTone {
    SynthWave wave = SynthWave::Sine;
    float fromHz = 440;
    float toHz = 440;
    float seconds = 0.2f;
    float volume = 0.5f;
    float delay = 0;          // seconds of silence before the tone starts
    Envelope envelope;        // the note is let go `release` seconds before its end (default: at the end of the attack)
    float lowpassFromHz = 0;  // filter cutoff at the start; 0: no filter
    float lowpassToHz = 0;    // at the end

    float End() const { return delay + seconds; }
};

// A synthesised sound effect: one tone, or several layered ("layers": [...]), and the rules of
// its play. A single tone is written flat:
//   {"wave": "square", "from": 880, "to": 1320, "seconds": 0.12, "volume": 0.4, "attack": 0.005,
//    "decay": 0.05, "sustain": 0.6, "release": 0.04, "lowpass": [4000, 800], "delay": 0}
// and layers as {"layers": [{tone}, {tone}], "vary": 0.3, "duck": 0.5}.
struct SynthEffect {
    std::vector<SynthTone> layers;
    SoundRules rules;

    // Throws ContentError naming `where` and the member at fault.
    static SynthEffect Parse(const nlohmann::json& j, const std::string& where);

    SoundClip Render() const;
};

}  // namespace engine
