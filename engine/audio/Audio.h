#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRules.h"
#include "engine/core/EngineSystem.h"
#include "engine/math/Random.h"

namespace engine {

class Runtime;

// The sound effects and music of the game, made at start-up: those described in
// content/sounds/effects.json are synthesised ({"coin": {"wave": "square", "from": 988, "to":
// 1319, ...}}), and every content/sounds/<name>.wav is loaded under <name> (a file wins over a
// synthesised effect of the same name, keeping its rules); every content/music/<name>.json is
// read as a music track under <name>. Each play of a sound follows its rules: a random pitch
// within its variation (from a generator of its own, so runs repeat), the rise of a streak,
// the dip of the music. Output goes to a null device until the platform sets a real one.
class Audio : public EngineSystem {
public:
    static constexpr int kFrameOrder = 200;  // see EngineSystem
    // Throws ContentError for a bad effects file, sound file or music file.
    explicit Audio(Runtime& runtime);

    // The audio of the current runtime.
    static Audio& Get();

    // Starts a sound; an unknown name is a warning (once per name) and plays nothing.
    void Play(std::string_view name, float volume = 1);
    bool HasSound(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }
    const SoundClip* Find(std::string_view name) const;
    // The music track named after its file, or nullptr.
    const MusicTrack* FindMusic(std::string_view name) const;

    // Global mute: nothing is heard while it is on, music included.
    bool Muted() const { return mixer_.Muted(); }
    void SetMuted(bool muted) { mixer_.SetMuted(muted); }

    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioMixer& Mixer() { return mixer_; }
    MusicPlayer& Music() { return mixer_.Music(); }

    void EndFrame() override;

private:
    struct Sound {
        SoundClip clip;
        SoundRules rules;
        int streak = 0;          // plays of the streak before the next one
        double lastPlay = -1e9;  // unscaled seconds
    };

    Runtime& runtime_;
    std::map<std::string, Sound, std::less<>> sounds_;
    std::map<std::string, MusicTrack, std::less<>> music_;
    std::map<std::string, bool, std::less<>> warnedUnknown_;
    Random random_{0xA0D10};
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
