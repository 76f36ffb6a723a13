/*
 * Sums the playing clips and the music in mono blocks and writes the limited result to both stereo
 * channels. Play only fills a voice slot; Mix, or Advance when silent, moves the voice on and
 * frees it at its clip's end. The music and limiter gains carry over between blocks, so dips and
 * recoveries run on smoothly across calls.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kRate = SoundClip::kSampleRate;

}  // namespace

void AudioMixer::Play(const SoundClip& clip, float volume, float pitch, float duck) {
    // A voice never holds an empty clip: size() - 1 would wrap around in the mixing below.
    if (clip.samples.empty()) return;
    Clip* slot = nullptr;
    for (Clip& v : voices_)
        if (!v.clip) {
            slot = &v;
            break;
        }
    // The voice furthest through its clip by share gives way: one at 900 of 1000 samples (0.9)
    // goes before one at 4000 of 10000 (0.4).
    if (!slot)
        slot = &*std::max_element(voices_.begin(), voices_.end(), [](const Clip& a, const Clip& b) {
            return a.position / a.clip->samples.size() < b.position / b.clip->samples.size();
        });
    *slot = {&clip, 0, std::clamp(pitch, 0.25f, 4.0f), std::clamp(volume, 0.0f, 1.0f), std::clamp(duck, 0.0f, 1.0f)};
}

void AudioMixer::StopAll() { voices_.fill({}); }

int AudioMixer::ActiveVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Clip& v) { return v.clip; }));
}

AudioMixer::VoiceState AudioMixer::Voice(int index) const {
    const Clip& v = voices_[static_cast<size_t>(index)];
    return {v.clip, v.position, v.pitch};
}

// `frames` must not exceed kBlock, the size of musicBlock_.
void AudioMixer::MixBlock(float* mono, size_t frames) {
    std::fill(mono, mono + frames, 0.0f);
    float duck = 0;
    for (Clip& v : voices_) {
        if (!v.clip) continue;
        duck = std::max(duck, v.duck);
        const std::vector<float>& samples = v.clip->samples;
        const size_t last = samples.size() - 1;
        for (size_t i = 0; i < frames; ++i) {
            const size_t k = static_cast<size_t>(v.position);
            if (k > last) break;
            const float u = static_cast<float>(v.position - static_cast<double>(k));
            const float a = samples[k];
            // Position 10.25 gives three quarters of sample 10 and one quarter of sample 11; after
            // the last sample it blends towards silence.
            const float s = u == 0 ? a : a + ((k < last ? samples[k + 1] : 0.0f) - a) * u;
            mono[i] += s * v.volume;
            v.position += v.pitch;
        }
        if (v.position > static_cast<double>(last)) v = {};
    }
    std::fill(musicBlock_.begin(), musicBlock_.begin() + static_cast<std::ptrdiff_t>(frames), 0.0f);
    music_.Render(std::span<float>(musicBlock_.data(), frames));
    const float target = 1 - duck;
    const float down = 1 / (kDuckSeconds * kRate), up = 1 / (kUnduckSeconds * kRate);
    const float recover = 1 - std::exp(-1 / (kLimiterRelease * kRate));
    for (size_t i = 0; i < frames; ++i) {
        // The steps are fixed, so a dip to 0.5 takes half of kDuckSeconds. min and max stop the
        // gain exactly at the target.
        musicGain_ = musicGain_ > target ? std::max(target, musicGain_ - down) : std::min(target, musicGain_ + up);
        const float s = mono[i] + musicBlock_[i] * musicGain_;
        limiterGain_ += (1 - limiterGain_) * recover;
        const float peak = std::abs(s);
        // The gain drops within the same sample, so a peak of 2 sets it to kCeiling / 2 at once;
        // only the recovery is gradual.
        if (peak * limiterGain_ > kCeiling) limiterGain_ = kCeiling / peak;
        mono[i] = std::clamp(s * limiterGain_, -kCeiling, kCeiling);  // the product may round a hair above
    }
}

void AudioMixer::Mix(std::span<float> out) {
    const size_t frames = out.size() / 2;
    if (muted_) {
        std::fill(out.begin(), out.end(), 0.0f);
        Advance(frames);
        return;
    }
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(kBlock, frames - done);
        MixBlock(block_.data(), n);
        for (size_t i = 0; i < n; ++i) out[2 * (done + i)] = out[2 * (done + i) + 1] = block_[i];
        done += n;
    }
    if (out.size() % 2) out.back() = 0;
}

void AudioMixer::Advance(size_t frames) {
    for (Clip& v : voices_) {
        if (!v.clip) continue;
        v.position += static_cast<double>(frames) * v.pitch;
        // The same end test as in MixBlock, so voices also run out while muted.
        if (v.position > static_cast<double>(v.clip->samples.size() - 1)) v = {};
    }
    music_.Advance(frames);
}

}  // namespace engine
