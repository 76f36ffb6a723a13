/*
 * Turns a JSON description of a sound effect into settings, then renders those settings to
 * samples. Parsing starts from the defaults and overwrites just the members present, rejecting
 * unknown ones. Rendering works sample by sample: the gliding pitch advances a phase, the phase
 * picks a point on the waveform, and an envelope scales it.
 */
#include "engine/audio/SynthEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

// The order must match SynthWave, because Parse casts the index of the found name to the enum.
constexpr std::array kWaveNames{"sine", "square", "triangle", "saw", "noise"};
constexpr float kMaxSeconds = 10;

float Number(const nlohmann::json& j, const std::string& where, float min, float max) {
    if (!j.is_number()) throw ContentError(where + ": expected a number, got " + JsonExcerpt(j));
    float v = j.get<float>();
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(v >= min && v <= max))
        throw ContentError(where + ": expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

}  // namespace

SynthEffect SynthEffect::Parse(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw ContentError(where + ": expected an object");
    SynthEffect e;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string field = where + ": field '" + it.key() + "'";
        if (it.key() == "wave") {
            // A value that is not a string ends in the same error as an unknown name.
            auto name = it->is_string() ? it->get<std::string>() : std::string();
            auto found = std::find(kWaveNames.begin(), kWaveNames.end(), name);
            if (found == kWaveNames.end()) throw ContentError(field + ": expected sine, square, triangle, saw or noise");
            e.wave = static_cast<SynthWave>(found - kWaveNames.begin());
        } else if (it.key() == "from") {
            e.fromHz = Number(*it, field, 1, 20000);
        } else if (it.key() == "to") {
            e.toHz = Number(*it, field, 1, 20000);
        } else if (it.key() == "seconds") {
            e.seconds = Number(*it, field, 0.001f, kMaxSeconds);
        } else if (it.key() == "volume") {
            e.volume = Number(*it, field, 0, 1);
        } else if (it.key() == "attack") {
            e.attack = Number(*it, field, 0, kMaxSeconds);
        } else {
            throw ContentError(field + ": unknown member (wave, from, to, seconds, volume, attack)");
        }
    }
    return e;
}

SoundClip SynthEffect::Render() const {
    SoundClip clip;
    // Truncated to whole samples, so 0.001 s gives 44; at least one sample is made even for a tiny
    // length.
    const int count = std::max(1, static_cast<int>(seconds * SoundClip::kSampleRate));
    clip.samples.resize(static_cast<size_t>(count));
    // The fixed seed makes a noise effect render the same each time.
    Random noise(0x50D);
    double phase = 0;  // in cycles
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float hz = fromHz + (toHz - fromHz) * t;
        // The phase is summed step by step rather than computed as pitch times time, so the wave
        // stays continuous while the pitch changes.
        phase += hz / SoundClip::kSampleRate;
        const float p = static_cast<float>(phase - std::floor(phase));
        float s = 0;
        switch (wave) {
            case SynthWave::Sine: s = std::sin(2 * std::numbers::pi_v<float> * p); break;
            case SynthWave::Square: s = p < 0.5f ? 1.0f : -1.0f; break;
            // Runs from -1 at p = 0 up to 1 at p = 0.5 and back down; p = 0.75 gives 0.
            case SynthWave::Triangle: s = 1 - 4 * std::abs(p - 0.5f); break;
            case SynthWave::Saw: s = 2 * p - 1; break;
            case SynthWave::Noise: s = noise.Range(-1.0f, 1.0f); break;
        }
        // Time since the start of the sound; this local hides the member of the same name, which
        // is the full length.
        const float seconds = static_cast<float>(i) / SoundClip::kSampleRate;
        // A zero attack starts at full level and avoids a division by zero.
        const float rise = attack > 0 ? std::min(1.0f, seconds / attack) : 1.0f;
        // The release spans the whole sound, not just its end: halfway through, the level is
        // already down to 0.25.
        const float fall = (1 - t) * (1 - t);
        clip.samples[static_cast<size_t>(i)] = s * volume * rise * fall;
    }
    return clip;
}

}  // namespace engine
