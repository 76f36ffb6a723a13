#include "engine/platform/SdlAudioDevice.h"

#include <algorithm>
#include <span>
#include <string>

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint32_t kQueuedFrames = 2048;  // ~46 ms at 44.1 kHz
constexpr uint32_t kBytesPerFrame = 2 * sizeof(float);

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: SDL audio is not available (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = SoundClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        Log::Warning(std::string("No sound: no audio output device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    std::unique_ptr<SdlAudioDevice> result(new SdlAudioDevice(device));
    result->buffer_.resize(kQueuedFrames * 2);
    return result;
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Pump(AudioMixer& mixer, float) {
    const uint32_t queued = SDL_GetQueuedAudioSize(device_) / kBytesPerFrame;
    if (queued >= kQueuedFrames) return;
    const uint32_t frames = kQueuedFrames - queued;
    std::span<float> out(buffer_.data(), static_cast<size_t>(frames) * 2);
    mixer.Mix(out);
    if (SDL_QueueAudio(device_, out.data(), frames * kBytesPerFrame) != 0)
        Log::Warning(std::string("Sound output failed: ") + SDL_GetError());
}

}  // namespace engine
