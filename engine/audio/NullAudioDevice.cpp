/*
 * Turns frame time into whole sample frames for the mixer and carries the fraction over: 0.0001 s
 * is 4.41 frames, so 4 now and 0.41 kept.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

void NullAudioDevice::Pump(AudioMixer& mixer, float frameSeconds) {
    pendingFrames_ += static_cast<double>(frameSeconds) * SoundClip::kSampleRate;
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    if (whole > 0) mixer.Advance(static_cast<size_t>(whole));
}

}  // namespace engine
