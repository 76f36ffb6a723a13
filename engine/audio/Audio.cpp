/*
 * Fills a table of named clips at construction, synthesised effects first and sound files second,
 * then serves them by name. Playing a sound hands the mixer a clip from that table, and EndFrame
 * lets the current device pump the mixer. Voices keep pointers into the table, which is filled
 * only in the constructor, so those pointers stay valid as long as this system lives.
 */
#include "engine/audio/Audio.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentError.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SynthEffect.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Audio::Audio(Runtime& runtime) : runtime_(runtime), device_(std::make_unique<NullAudioDevice>()) {
    const std::filesystem::path folder = runtime.ContentRoot() / "sounds";
    const std::filesystem::path effects = folder / "effects.json";
    // An effects file that cannot be opened is skipped without an error; one that opens must
    // parse.
    if (std::ifstream in{effects, std::ios::binary}) {
        const std::string label = "sounds/effects.json";
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            throw ContentError(label + ": not valid JSON: " + e.what());
        }
        if (!j.is_object()) throw ContentError(label + ": expected an object of named effects");
        for (auto it = j.begin(); it != j.end(); ++it)
            clips_[it.key()] = SynthEffect::Parse(*it, label + ": effect '" + it.key() + "'").Render();
    }
    // With an error code, a missing folder gives an empty range instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".wav")
            clips_[entry.path().stem().string()] = ReadWavFile(entry.path(), "sounds/" + entry.path().filename().string());
}

Audio& Audio::Get() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Audio needs a running engine");
    return runtime->GetSystem<Audio>();
}

const SoundClip* Audio::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

void Audio::Play(std::string_view name, float volume) {
    if (const SoundClip* clip = Find(name)) {
        mixer_.Play(*clip, volume);
        return;
    }
    // emplace reports true only for a name not yet in the map, so repeats stay quiet.
    if (warnedUnknown_.emplace(std::string(name), true).second)
        Log::Warning("Audio: no sound named '" + std::string(name) + "' in sounds/");
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    // A null argument selects the null device, so EndFrame can use device_ unchecked.
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void Audio::EndFrame() { device_->Pump(mixer_, runtime_.Clock().unscaledDeltaTime); }

}  // namespace engine
