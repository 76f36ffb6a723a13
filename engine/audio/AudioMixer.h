#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "engine/audio/MusicPlayer.h"
#include "engine/audio/SoundClip.h"

namespace engine {

// Mixes up to kVoices clips and the music into interleaved stereo float frames. A clip plays at
// a pitch (its speed: 2 is an octave up); a new sound beyond kVoices replaces the voice that
// has played longest. A clip may duck the music: while it plays the music dips by its duck
// amount and comes back after. The sum passes a limiter on the way out, so no sample goes
// beyond kCeiling. Muted, voices and music go on (and end) in silence. Mixing allocates nothing.
class AudioMixer {
public:
    static constexpr int kVoices = 16;
    static constexpr float kCeiling = 0.89125f;      // −1 dBFS
    static constexpr float kDuckSeconds = 0.02f;     // the music dips this fast under a loud sound
    static constexpr float kUnduckSeconds = 0.4f;    // and comes back this fast
    static constexpr float kLimiterRelease = 0.08f;  // seconds for the limiter's gain to recover

    // What a voice plays (clip nullptr: nothing) and how far it has got, in samples of the clip.
    struct VoiceState {
        const SoundClip* clip = nullptr;
        double position = 0;
        float pitch = 1;
    };

    // `clip` must outlive its voice. `pitch` from 0.25 to 4, `duck` 0..1.
    void Play(const SoundClip& clip, float volume, float pitch = 1, float duck = 0);
    // Ends every clip at once (the music plays on).
    void StopAll();
    int ActiveVoices() const;
    VoiceState Voice(int index) const;

    MusicPlayer& Music() { return music_; }
    const MusicPlayer& Music() const { return music_; }

    bool Muted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }

    // Writes out.size() / 2 stereo frames (overwriting `out`).
    void Mix(std::span<float> out);
    // Moves every voice and the music on by `frames` without producing sound (no audio device).
    void Advance(size_t frames);

private:
    static constexpr size_t kBlock = 256;
    struct Clip {
        const SoundClip* clip = nullptr;
        double position = 0;
        float pitch = 1;
        float volume = 1;
        float duck = 0;
    };

    void MixBlock(float* mono, size_t frames);

    std::array<Clip, kVoices> voices_{};
    MusicPlayer music_;
    std::array<float, kBlock> block_{};
    std::array<float, kBlock> musicBlock_{};
    float musicGain_ = 1;  // lowered while a ducking clip plays
    float limiterGain_ = 1;
    bool muted_ = false;
};

}  // namespace engine
