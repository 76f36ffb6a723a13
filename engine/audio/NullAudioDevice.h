#pragma once
#include "engine/audio/AudioDevice.h"

namespace engine {

// No sound output (headless runs, machines without audio): voices advance with the frame time.
class NullAudioDevice : public AudioDevice {
public:
    void Pump(AudioMixer& mixer, float frameSeconds) override;

private:
    double pendingFrames_ = 0;
};

}  // namespace engine
