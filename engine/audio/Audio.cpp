/*
 * Loads the game's sounds and music once, at construction, and starts sounds by name. Later calls
 * only look names up in the two maps, so the clip addresses handed to the mixer stay valid as long
 * as this object. Play turns a sound's rules into one pitch factor for the mixer, and EndFrame
 * lets the current device pull the mix.
 */
#include "engine/audio/Audio.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentError.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SynthEffect.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

nlohmann::json ReadJson(std::ifstream& in, const std::string& label) {
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(label + ": not valid JSON: " + e.what());
    }
}

}  // namespace

Audio::Audio(Runtime& runtime) : runtime_(runtime), device_(std::make_unique<NullAudioDevice>()) {
    const std::filesystem::path folder = runtime.ContentRoot() / "sounds";
    if (std::ifstream in{folder / "effects.json", std::ios::binary}) {
        const std::string label = "sounds/effects.json";
        const nlohmann::json j = ReadJson(in, label);
        if (!j.is_object()) throw ContentError(label + ": expected an object of named effects");
        for (auto it = j.begin(); it != j.end(); ++it) {
            SynthEffect effect = SynthEffect::Parse(*it, label + ": effect '" + it.key() + "'");
            sounds_[it.key()] = {effect.Render(), effect.rules};
        }
        // Checked once all effects are read, so an effect may reset one that comes later. Only
        // names in this file count: one that exists just as a .wav is refused.
        for (const auto& [name, sound] : sounds_)
            for (const std::string& reset : sound.rules.resets)
                if (!j.contains(reset))
                    throw ContentError(label + ": effect '" + name + "': field 'resets': no effect named '" + reset +
                                       "'");
    }
    // The error code makes a missing folder an empty loop instead of a throw. Assigning only the
    // clip keeps the rules read above.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".wav")
            sounds_[entry.path().stem().string()].clip =
                ReadWavFile(entry.path(), "sounds/" + entry.path().filename().string());
    for (const auto& entry : std::filesystem::directory_iterator(runtime.ContentRoot() / "music", ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string label = "music/" + entry.path().filename().string();
        std::ifstream in{entry.path(), std::ios::binary};
        if (!in) throw ContentError(label + ": cannot be read");
        music_[entry.path().stem().string()] = MusicTrack::Parse(ReadJson(in, label), label);
    }
}

Audio& Audio::Get() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Audio needs a running engine");
    return runtime->GetSystem<Audio>();
}

const SoundClip* Audio::Find(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second.clip;
}

const MusicTrack* Audio::FindMusic(std::string_view name) const {
    auto it = music_.find(name);
    return it == music_.end() ? nullptr : &it->second;
}

void Audio::Play(std::string_view name, float volume) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        // emplace reports true only when the name is new, which limits the warning to one per
        // name.
        if (warnedUnknown_.emplace(std::string(name), true).second)
            Log::Warning("Audio: no sound named '" + std::string(name) + "' in sounds/");
        return;
    }
    Sound& sound = it->second;
    const SoundRules& rules = sound.rules;
    float semitones = 0;
    if (rules.pitchVariation > 0) semitones += random_.Range(-rules.pitchVariation, rules.pitchVariation);
    if (rules.streakWithin > 0) {
        const double now = Time::UnscaledNow();
        // The gap is measured from the previous play: with streakWithin 0.5, plays at 1.0, 1.4 and
        // 2.0 seconds get streaks 0, 1 and 0.
        sound.streak = now - sound.lastPlay <= rules.streakWithin ? sound.streak + 1 : 0;
        sound.lastPlay = now;
        semitones += rules.StreakSemitones(sound.streak);
    }
    // Runs after this sound's own pitch is settled, so a sound that lists itself keeps its rise
    // now and starts over next time.
    for (const std::string& reset : rules.resets) {
        auto other = sounds_.find(reset);  // found: unknown names are refused when the sounds are read
        other->second.streak = 0;
        other->second.lastPlay = -1e9;
    }
    // Twelve semitones up give a factor of 2, twelve down 0.5.
    mixer_.Play(sound.clip, volume, std::exp2(semitones / 12.0f), rules.duck);
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Null falls back to the silent device, so EndFrame needs no check.
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void Audio::EndFrame() { device_->Pump(mixer_, runtime_.Clock().unscaledDeltaTime); }

}  // namespace engine
