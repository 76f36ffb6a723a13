#include "engine/platform/SdlAudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint32_t kQueuedFrames = 2048;  // ~46 ms at 44.1 kHz
constexpr uint32_t kBytesPerFrame = 2 * sizeof(float);

// Sends the process's standard error to /dev/null while it lives, so that the sound libraries a
// driver loads (ALSA, PulseAudio, sndio, ...) cannot print their own complaints about a missing
// device; the game reports the outcome itself, once. Only the main thread runs while a driver is
// tried, and SDL's threads for a device start when it opens, so nothing else is hidden.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved_ >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
        ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// Starts SDL's audio with `driver` (nullptr: the one SDL picks, or SDL_AUDIODRIVER) and opens its
// default output. Returns the device, or 0 with SDL's audio shut down again and `error` set.
SDL_AudioDeviceID OpenOutput(const char* driver, std::string& error) {
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = SoundClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

// Whether SDL's driver `name` plays to a listener: "disk" writes a file, "dummy" drops the sound.
bool IsOutputDriver(const char* name) { return std::strcmp(name, "disk") != 0 && std::strcmp(name, "dummy") != 0; }

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    SDL_AudioDeviceID device = 0;
    std::string failure;
    const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen) {
        // The user's choice, with the sound library's own messages left in view.
        std::string error;
        device = OpenOutput(nullptr, error);
        failure = std::string(chosen) + ": " + error;
    } else {
        // SDL settles on the first driver that starts, even when it then has no device to open
        // (ALSA without a sound card while PulseAudio is not running); every driver is tried in
        // SDL's order of preference until one opens an output.
        for (int i = 0; i < SDL_GetNumAudioDrivers() && device == 0; ++i) {
            const char* name = SDL_GetAudioDriver(i);
            if (!IsOutputDriver(name)) continue;
            std::string ignored;  // each library's reason is in the text it was kept from printing
            {
                QuietStandardError quiet;
                device = OpenOutput(name, ignored);
            }
            failure += (failure.empty() ? "tried " : ", ") + std::string(name);
        }
        if (failure.empty()) failure = "SDL has no sound drivers";
    }
    if (device == 0) {
        Log::Warning("No sound: no audio output device (" + failure + ")");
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
