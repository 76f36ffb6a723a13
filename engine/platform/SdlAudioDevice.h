#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Sound through SDL's audio queue, filled from the main thread at the end of each frame (no
// audio callback thread). Keeps about 50 ms queued ahead.
class SdlAudioDevice : public AudioDevice {
public:
    // The default output device, or nothing (with a warning) when SDL has none to give.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Pump(AudioMixer& mixer, float frameSeconds) override;

private:
    explicit SdlAudioDevice(uint32_t device) : device_(device) {}

    uint32_t device_;
    std::vector<float> buffer_;
};

}  // namespace engine
