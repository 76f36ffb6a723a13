#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Runtime;

// The sound effects of the game, made at start-up: those described in content/sounds/
// effects.json are synthesised ({"coin": {"wave": "square", "from": 988, "to": 1319, ...}}),
// and every content/sounds/<name>.wav is loaded under <name> (a file wins over a synthesised
// effect of the same name). Output goes to a null device until the platform sets a real one.
class Audio : public EngineSystem {
public:
    // Throws ContentError for a bad effects file or sound file.
    explicit Audio(Runtime& runtime);

    // The audio of the current runtime.
    static Audio& Get();

    // Starts a sound; an unknown name is a warning (once per name) and plays nothing.
    void Play(std::string_view name, float volume = 1);
    bool HasSound(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    const SoundClip* Find(std::string_view name) const;

    // Global mute: nothing is heard while it is on.
    bool Muted() const { return mixer_.Muted(); }
    void SetMuted(bool muted) { mixer_.SetMuted(muted); }

    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioMixer& Mixer() { return mixer_; }

    void EndFrame() override;

private:
    Runtime& runtime_;
    std::map<std::string, SoundClip, std::less<>> clips_;
    std::map<std::string, bool, std::less<>> warnedUnknown_;
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
