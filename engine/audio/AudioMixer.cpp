/*
 * Keeps a fixed set of voices, each a clip pointer with a read position, and either sums them into
 * stereo output or just moves them on. A null clip marks a free slot. A voice is reset once its
 * position reaches the end of its clip, which frees the slot for the next sound.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace engine {

void AudioMixer::Play(const SoundClip& clip, float volume) {
    // An empty clip must not push out a running voice.
    if (clip.samples.empty()) return;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.clip) {
            slot = &v;
            break;
        }
    // No slot is free, so the voice with the most samples played gives way.
    if (!slot)
        slot = &*std::max_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.position < b.position; });
    *slot = {&clip, 0, std::clamp(volume, 0.0f, 1.0f)};
}

void AudioMixer::StopAll() { voices_.fill({}); }

int AudioMixer::ActiveVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

void AudioMixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const size_t frames = out.size() / 2;
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const auto& samples = v.clip->samples;
        // A busy voice is short of its clip's end here, so the subtraction cannot wrap.
        const size_t n = std::min(frames, samples.size() - v.position);
        if (!muted_)
            for (size_t i = 0; i < n; ++i) {
                const float s = samples[v.position + i] * v.volume;
                out[2 * i] += s;
                out[2 * i + 1] += s;
            }
        v.position += n;
        if (v.position >= samples.size()) v = {};
    }
    // Clamping waits until all voices are summed: two samples of 0.7 make 1.4 and come out as 1.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

void AudioMixer::Advance(size_t frames) {
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        v.position += frames;
        if (v.position >= v.clip->samples.size()) v = {};
    }
}

}  // namespace engine
