#pragma once
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundClip.h"

namespace engine {

enum class SynthWave { Sine, Square, Triangle, Saw, Noise };

// A sound made from a waveform whose pitch glides from `fromHz` to `toHz` over `seconds`, with
// a linear attack and an exponential-looking release to silence at the end.
struct SynthEffect {
    SynthWave wave = SynthWave::Sine;
    float fromHz = 440;
    float toHz = 440;
    float seconds = 0.2f;
    float volume = 0.5f;
    float attack = 0.005f;  // seconds

    // Reads {"wave": "square", "from": 880, "to": 1320, "seconds": 0.12, "volume": 0.4,
    // "attack": 0.005}; throws ContentError naming `where` and the member at fault.
    static SynthEffect Parse(const nlohmann::json& j, const std::string& where);

    SoundClip Render() const;
};

}  // namespace engine
