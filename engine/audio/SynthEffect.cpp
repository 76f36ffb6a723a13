#include "engine/audio/SynthEffect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"

namespace engine {
namespace {

constexpr std::array kWaveNames{"sine", "square", "triangle", "saw", "noise"};
constexpr std::array kToneMembers{"wave",    "from",    "to",      "seconds", "volume", "attack",
                                   "decay",   "sustain", "release", "lowpass", "delay"};
constexpr const char* kToneMemberList = "wave, from, to, seconds, volume, attack, decay, sustain, release, lowpass, delay";
constexpr float kMaxSeconds = 10;
constexpr int kMaxLayers = 8;

float Number(const nlohmann::json& j, const std::string& where, float min, float max) {
    if (!j.is_number()) throw ContentError(where + ": expected a number, got " + JsonExcerpt(j));
    float v = j.get<float>();
    if (!(v >= min && v <= max))
        throw ContentError(where + ": expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

bool IsToneMember(const std::string& key) {
    return std::find(kToneMembers.begin(), kToneMembers.end(), key) != kToneMembers.end();
}

SynthTone ParseTone(const nlohmann::json& j, const std::string& where) {
    SynthTone tone;
    bool releaseGiven = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!IsToneMember(it.key())) continue;
        const std::string field = where + ": field '" + it.key() + "'";
        if (it.key() == "wave") {
            auto name = it->is_string() ? it->get<std::string>() : std::string();
            auto found = std::find(kWaveNames.begin(), kWaveNames.end(), name);
            if (found == kWaveNames.end()) throw ContentError(field + ": expected sine, square, triangle, saw or noise");
            tone.wave = static_cast<SynthWave>(found - kWaveNames.begin());
        } else if (it.key() == "from") {
            tone.fromHz = Number(*it, field, 1, 20000);
        } else if (it.key() == "to") {
            tone.toHz = Number(*it, field, 1, 20000);
        } else if (it.key() == "seconds") {
            tone.seconds = Number(*it, field, 0.001f, kMaxSeconds);
        } else if (it.key() == "volume") {
            tone.volume = Number(*it, field, 0, 1);
        } else if (it.key() == "attack") {
            tone.envelope.attack = Number(*it, field, 0, kMaxSeconds);
        } else if (it.key() == "decay") {
            tone.envelope.decay = Number(*it, field, 0, kMaxSeconds);
        } else if (it.key() == "sustain") {
            tone.envelope.sustain = Number(*it, field, 0, 1);
        } else if (it.key() == "release") {
            tone.envelope.release = Number(*it, field, 0, kMaxSeconds);
            releaseGiven = true;
        } else if (it.key() == "delay") {
            tone.delay = Number(*it, field, 0, kMaxSeconds);
        } else if (it.key() == "lowpass") {
            if (it->is_array() && it->size() == 2) {
                tone.lowpassFromHz = Number((*it)[0], field, 20, 20000);
                tone.lowpassToHz = Number((*it)[1], field, 20, 20000);
            } else {
                tone.lowpassFromHz = tone.lowpassToHz = Number(*it, field + " (Hz, or [from, to])", 20, 20000);
            }
        }
    }
    const float heldFor = std::min(tone.seconds, tone.envelope.attack + tone.envelope.decay);
    if (!releaseGiven) tone.envelope.release = tone.seconds - heldFor;
    if (tone.envelope.release > tone.seconds)
        throw ContentError(where + ": field 'release': longer than the tone's " + std::to_string(tone.seconds) + " seconds");
    return tone;
}

SoundRules ParseStreak(const nlohmann::json& j, const std::string& where, SoundRules rules) {
    if (!j.is_object()) throw ContentError(where + ": expected {\"within\": seconds, \"step\": semitones, \"max\": semitones}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string field = where + ": field '" + it.key() + "'";
        if (it.key() == "within") rules.streakWithin = Number(*it, field, 0.01f, kMaxSeconds);
        else if (it.key() == "step") rules.streakStep = Number(*it, field, -12, 12);
        else if (it.key() == "max") rules.streakMax = Number(*it, field, 0, 24);
        else throw ContentError(field + ": unknown member (within, step, max)");
    }
    if (rules.streakWithin == 0) throw ContentError(where + ": field 'within' is missing");
    return rules;
}

}  // namespace

SynthEffect SynthEffect::Parse(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw ContentError(where + ": expected an object");
    SynthEffect e;
    bool flatTone = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string field = where + ": field '" + it.key() + "'";
        if (IsToneMember(it.key())) {
            flatTone = true;
        } else if (it.key() == "layers") {
            if (!it->is_array() || it->empty() || it->size() > kMaxLayers)
                throw ContentError(field + ": expected a list of 1 to " + std::to_string(kMaxLayers) + " tones");
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string layer = where + ": layer " + std::to_string(i + 1);
                const nlohmann::json& t = (*it)[i];
                if (!t.is_object()) throw ContentError(layer + ": expected an object");
                for (auto m = t.begin(); m != t.end(); ++m)
                    if (!IsToneMember(m.key()))
                        throw ContentError(layer + ": field '" + m.key() + "': unknown member (" + kToneMemberList + ")");
                e.layers.push_back(ParseTone(t, layer));
            }
        } else if (it.key() == "vary") {
            e.rules.pitchVariation = Number(*it, field, 0, 12);
        } else if (it.key() == "duck") {
            e.rules.duck = Number(*it, field, 0, 1);
        } else if (it.key() == "streak") {
            e.rules = ParseStreak(*it, field, e.rules);
        } else if (it.key() == "resets") {
            if (!it->is_array()) throw ContentError(field + ": expected a list of sound names");
            for (const auto& name : *it) {
                if (!name.is_string()) throw ContentError(field + ": expected a sound name, got " + JsonExcerpt(name));
                e.rules.resets.push_back(name.get<std::string>());
            }
        } else {
            throw ContentError(field + ": unknown member (" + kToneMemberList + ", layers, vary, duck, streak, resets)");
        }
    }
    if (flatTone && !e.layers.empty()) throw ContentError(where + ": a tone's members beside 'layers'; put them in a layer");
    if (e.layers.empty()) e.layers.push_back(ParseTone(j, where));
    return e;
}

SoundClip SynthEffect::Render() const {
    float end = 0;
    for (const SynthTone& tone : layers) end = std::max(end, tone.End());
    SoundClip clip;
    clip.samples.assign(static_cast<size_t>(std::max(1, static_cast<int>(end * SoundClip::kSampleRate))), 0.0f);
    constexpr float rate = SoundClip::kSampleRate;
    for (const SynthTone& tone : layers) {
        Oscillator oscillator(tone.wave);
        Lowpass filter;
        const size_t first = static_cast<size_t>(tone.delay * rate);
        const size_t count = std::min(clip.samples.size() - std::min(first, clip.samples.size()),
                                      static_cast<size_t>(std::max(1, static_cast<int>(tone.seconds * rate))));
        const float held = tone.seconds - tone.envelope.release;
        for (size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float seconds = static_cast<float>(i) / rate;
            float s = oscillator.Next(tone.fromHz + (tone.toHz - tone.fromHz) * t, rate);
            if (tone.lowpassFromHz > 0)
                s = filter.Next(s, Lowpass::Factor(tone.lowpassFromHz + (tone.lowpassToHz - tone.lowpassFromHz) * t, rate));
            clip.samples[first + i] += s * tone.volume * tone.envelope.At(seconds, held);
        }
    }
    return clip;
}

}  // namespace engine
