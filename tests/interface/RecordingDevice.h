#pragma once
#include <cstddef>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundClip.h"

// An audio device that keeps what the mixer made in the last frame (interleaved stereo).
class RecordingDevice : public engine::AudioDevice {
public:
    void Pump(engine::AudioMixer& mixer, float frameSeconds) override {
        out.assign(2 * static_cast<size_t>(frameSeconds * engine::SoundClip::kSampleRate), 0.0f);
        mixer.Mix(out);
    }
    std::vector<float> out;
};
