#pragma once
#include <array>
#include <cstddef>
#include <span>

#include "engine/audio/SoundClip.h"

namespace engine {

// Mixes up to kVoices clips into interleaved stereo float frames. A new sound beyond kVoices
// replaces the voice that has played longest. Muted, voices go on (and end) in silence.
class AudioMixer {
public:
    static constexpr int kVoices = 16;

    // `clip` must outlive its voice.
    void Play(const SoundClip& clip, float volume);
    void StopAll();
    int ActiveVoices() const;

    bool Muted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }

    // Writes out.size() / 2 stereo frames (overwriting `out`), each sample clamped to [-1, 1].
    void Mix(std::span<float> out);
    // Moves every voice on by `frames` without producing sound (no audio device).
    void Advance(size_t frames);

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        size_t position = 0;
        float volume = 1;
    };
    std::array<Voice, kVoices> voices_{};
    bool muted_ = false;
};

}  // namespace engine
