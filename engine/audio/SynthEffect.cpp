/*
 * Reads a sound effect from JSON and renders it to a clip of samples. Parse deals with the play
 * rules and the list of layers itself and leaves the members of a tone to ParseTone, which is
 * given either a layer or, for a flat tone, the whole object. Render works from the layers alone
 * and does not look at the rules. It starts fresh oscillators and filters on each call, so the
 * same effect gives the same samples again, and it relies on Parse having kept a tone's release
 * within its length.
 */
#include "engine/audio/SynthEffect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonExcerpt.h"
#include "engine/audio/SynthFields.h"

namespace engine {
namespace {

// Keep in step with the branches of ParseTone and with the text below: a name added here without
// its own branch would be read there as a lowpass.
constexpr std::array kToneMembers{"wave",  "from",    "to",      "seconds", "volume", "attack",
                                  "decay", "sustain", "release", "lowpass", "delay"};
constexpr const char* kToneMemberList =
    "wave, from, to, seconds, volume, attack, decay, sustain, release, lowpass, delay";
// Bounds a tone's length and its delay separately, so a clip lasts at most 20 seconds, or 882000
// samples.
constexpr float kMaxSeconds = 10;
constexpr int kMaxLayers = 8;

bool IsToneMember(const std::string& key) {
    // The key is a std::string, so this compares text, not pointers.
    return std::find(kToneMembers.begin(), kToneMembers.end(), key) != kToneMembers.end();
}

// The readers run once, at start-up: marked cold, they are compiled for size, not speed.
[[gnu::cold]] SynthTone ParseTone(const nlohmann::json& j, const std::string& where) {
    SynthTone tone;
    bool releaseGiven = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // A flat tone shares its object with rules such as "duck", which Parse handles, so other
        // names are passed over here. The envelope reader stores the value as part of the test.
        if (!IsToneMember(key) || ReadEnvelopeMember(*it, where, key, tone.envelope)) {
            releaseGiven = releaseGiven || key == "release";
        } else if (key == "wave") {
            tone.wave = ReadWave(*it, where, key);
        } else if (key == "from") {
            tone.fromHz = ReadNumber(*it, where, key, 1, 20000);
        } else if (key == "to") {
            tone.toHz = ReadNumber(*it, where, key, 1, 20000);
        } else if (key == "seconds") {
            tone.seconds = ReadNumber(*it, where, key, 0.001f, kMaxSeconds);
        } else if (key == "volume") {
            tone.volume = ReadNumber(*it, where, key, 0, 1);
        } else if (key == "delay") {
            tone.delay = ReadNumber(*it, where, key, 0, kMaxSeconds);
        } else if (it->is_array() && it->size() == 2) {  // lowpass: a glide
            // Two numbers are the cutoffs at the start and the end of the tone.
            tone.lowpassFromHz = ReadNumber((*it)[0], where, key, 20, 20000);
            tone.lowpassToHz = ReadNumber((*it)[1], where, key, 20, 20000);
        } else {
            // A single number sets both ends, which holds the cutoff still.
            tone.lowpassFromHz = tone.lowpassToHz = ReadNumber(*it, where, key, 20, 20000);
        }
    }
    // Worked out after the loop because it needs the final length, attack and decay. Without a
    // "release" the note is let go once attack and decay are over: 0.2 seconds with 0.01 and 0.05
    // leaves a release of 0.14. The min keeps the release from going negative when attack and
    // decay outlast the tone.
    const float heldFor = std::min(tone.seconds, tone.envelope.attack + tone.envelope.decay);
    if (!releaseGiven) tone.envelope.release = tone.seconds - heldFor;
    // Keeps the held time that Render computes from falling below zero.
    if (tone.envelope.release > tone.seconds)
        FailMember(where, "release", "longer than the tone's " + std::to_string(tone.seconds) + " seconds");
    return tone;
}

// Writes straight into `rules`, so a "step" or "max" left out keeps its default of 1 or 12
// semitones.
[[gnu::cold]] void ParseStreak(const nlohmann::json& j, const std::string& where, SoundRules& rules) {
    if (!j.is_object())
        FailMember(where, "streak", "expected {\"within\": seconds, \"step\": semitones, \"max\": semitones}");
    const std::string streak = where + ": field 'streak'";
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "within")
            rules.streakWithin = ReadNumber(*it, streak, it.key(), 0.01f, kMaxSeconds);
        else if (it.key() == "step")
            rules.streakStep = ReadNumber(*it, streak, it.key(), -12, 12);
        else if (it.key() == "max")
            rules.streakMax = ReadNumber(*it, streak, it.key(), 0, 24);
        else
            FailMember(streak, it.key(), "unknown member (within, step, max)");
    }
    // The smallest value accepted is 0.01, so 0 can only mean that the member was not given.
    if (rules.streakWithin == 0) FailMember(streak, "within", "is missing");
}

}  // namespace

[[gnu::cold]] SynthEffect SynthEffect::Parse(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw ContentError(where + ": expected an object");
    SynthEffect e;
    bool flatTone = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (IsToneMember(key)) {
            // Noted, not read: the tone is parsed after the loop, once it is known whether there
            // are layers.
            flatTone = true;
        } else if (key == "layers") {
            if (!it->is_array() || it->empty() || it->size() > kMaxLayers)
                FailMember(where, key, "expected a list of 1 to " + std::to_string(kMaxLayers) + " tones");
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string layer = where + ": layer " + std::to_string(i + 1);
                const nlohmann::json& t = (*it)[i];
                if (!t.is_object()) throw ContentError(layer + ": expected an object");
                // ParseTone skips names it does not know, so a misspelt member, or a rule such as
                // "duck" inside a layer, has to be caught here.
                for (auto m = t.begin(); m != t.end(); ++m)
                    if (!IsToneMember(m.key()))
                        FailMember(layer, m.key(), std::string("unknown member (") + kToneMemberList + ")");
                e.layers.push_back(ParseTone(t, layer));
            }
        } else if (key == "vary") {
            e.rules.pitchVariation = ReadNumber(*it, where, key, 0, 12);
        } else if (key == "duck") {
            e.rules.duck = ReadNumber(*it, where, key, 0, 1);
        } else if (key == "streak") {
            ParseStreak(*it, where, e.rules);
        } else if (key == "resets") {
            if (!it->is_array()) FailMember(where, key, "expected a list of sound names");
            for (const auto& name : *it) {
                if (!name.is_string()) FailMember(where, key, "expected a sound name, got " + JsonExcerpt(name));
                e.rules.resets.push_back(name.get<std::string>());
            }
        } else {
            FailMember(where, key,
                       std::string("unknown member (") + kToneMemberList + ", layers, vary, duck, streak, resets)");
        }
    }
    if (flatTone && !e.layers.empty())
        throw ContentError(where + ": a tone's members beside 'layers'; put them in a layer");
    // An empty "layers" was refused above, so no layers means none were given. An object with
    // rules alone still gets one tone, with the defaults of SynthTone.
    if (e.layers.empty()) e.layers.push_back(ParseTone(j, where));
    return e;
}

SoundClip SynthEffect::Render() const {
    // Layers overlap, so the clip lasts until the latest end, not the sum: tones ending at 0.1 and
    // 0.25 seconds make 11025 samples. At least one sample is kept, however short the tones.
    float end = 0;
    for (const SynthTone& tone : layers) end = std::max(end, tone.End());
    SoundClip clip;
    clip.samples.assign(static_cast<size_t>(std::max(1, static_cast<int>(end * SoundClip::kSampleRate))), 0.0f);
    constexpr float rate = SoundClip::kSampleRate;
    for (const SynthTone& tone : layers) {
        Oscillator oscillator(tone.wave);
        Lowpass filter;
        const size_t first = static_cast<size_t>(tone.delay * rate);
        // Delay and length are cut to whole samples separately from the clip's total, so the tone
        // is trimmed to the room left after `first`. The inner min stops the unsigned subtraction
        // from wrapping round if `first` lies past the end.
        const size_t count = std::min(clip.samples.size() - std::min(first, clip.samples.size()),
                                      static_cast<size_t>(std::max(1, static_cast<int>(tone.seconds * rate))));
        // Measured from the start of the tone, not of the clip, like `seconds` below.
        const float held = tone.seconds - tone.envelope.release;
        for (size_t i = 0; i < count; ++i) {
            // Runs from 0 to just short of 1: over 4 samples a glide from 400 to 800 Hz takes 400,
            // 500, 600 and 700.
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float seconds = static_cast<float>(i) / rate;
            // The oscillator carries its phase from sample to sample, so the changing pitch causes
            // no jump in the wave.
            float s = oscillator.Next(tone.fromHz + (tone.toHz - tone.fromHz) * t, rate);
            // The factor is worked out anew for each sample because the cutoff may glide.
            if (tone.lowpassFromHz > 0)
                s = filter.Next(
                    s, Lowpass::Factor(tone.lowpassFromHz + (tone.lowpassToHz - tone.lowpassFromHz) * t, rate));
            // Added, not assigned, so that layers sounding together mix.
            clip.samples[first + i] += s * tone.volume * tone.envelope.At(seconds, held);
        }
    }
    return clip;
}

}  // namespace engine
