// The mixer's cost with the game's music playing (the run loop with the finale layer) and eight
// effects overlapping, per second of audio mixed, and its heap allocations while mixing.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SynthEffect.h"

namespace {

constexpr int kRate = engine::SoundClip::kSampleRate;
constexpr size_t kDeviceFrames = 512;  // what an audio device asks for at a time

struct Content {
    engine::MusicTrack music;
    std::vector<engine::SoundClip> effects;
    Content() {
        const std::string root = ELEMENT_RUN_CONTENT_DIR;
        std::ifstream musicFile(root + "/music/game.json");
        music = engine::MusicTrack::Parse(nlohmann::json::parse(musicFile), "music/game.json");
        std::ifstream effectsFile(root + "/sounds/effects.json");
        const nlohmann::json j = nlohmann::json::parse(effectsFile);
        for (const char* name : {"pickup", "portal", "wall", "lose", "step", "tap", "launch", "pickup_bad"})
            effects.push_back(engine::SynthEffect::Parse(j[name], name).Render());
    }
};

// One second of audio: the run loop and the finale layer throughout, eight effects started at
// its beginning (each as long as its clip; the longest last half a second) and again halfway.
void BM_MixOneSecondOfMusicAndEightEffects(benchmark::State& state) {
    static const Content content;
    engine::AudioMixer mixer;
    mixer.Music().Play(content.music, content.music.FindSection("run2"));
    std::vector<float> out(2 * kDeviceFrames);
    for (int i = 0; i < 2 * kRate / static_cast<int>(kDeviceFrames); ++i) mixer.Mix(out);  // into the loop
    mixer.Music().SetLayer(content.music.FindSection("finale"));
    mixer.Music().SetLayerLevel(0.8f);
    const long long before = gAllocationCount.load();
    double busySeconds = 0;
    long long seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t frame = 0; frame < static_cast<size_t>(kRate); frame += kDeviceFrames) {
            if (frame == 0 || frame == kRate / 2 / kDeviceFrames * kDeviceFrames)
                for (size_t e = 0; e < content.effects.size(); ++e)
                    mixer.Play(content.effects[e], 0.8f, 1.0f + 0.02f * static_cast<float>(e), e == 2 ? 0.7f : 0.0f);
            mixer.Mix(out);
            benchmark::DoNotOptimize(out.data());
        }
        busySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++seconds;
    }
    const long long allocations = gAllocationCount.load() - before;
    state.counters["core_percent_per_audio_second"] = 100.0 * busySeconds / static_cast<double>(seconds);
    state.counters["allocations_while_mixing"] = static_cast<double>(allocations);
    state.counters["music_voices"] = mixer.Music().ActiveVoices();
}
BENCHMARK(BM_MixOneSecondOfMusicAndEightEffects)->Unit(benchmark::kMillisecond);

}  // namespace
