#pragma once

namespace engine {

class AudioMixer;

// Where mixed sound goes. Pump runs once at the end of every frame, on the main thread.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Pump(AudioMixer& mixer, float frameSeconds) = 0;
};

}  // namespace engine
