#pragma once
#include <vector>

namespace engine {

// A short mono sound at the mixer's rate, samples in [-1, 1].
struct SoundClip {
    static constexpr int kSampleRate = 44100;

    std::vector<float> samples;

    float Seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

}  // namespace engine
