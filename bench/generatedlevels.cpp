// Generated levels: building one (its layout with the rule checks and retries, then its scene
// text), and the shipped game changing from one generated level to the next, in frames from the
// request to the level's announcement and in time for those frames.
#include <benchmark/benchmark.h>

#include "ScratchFolder.h"
#include "ShippedGame.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/GameC.h"
#include "game/LevelGenerator.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Levels 13..212 in turn, the slowest build kept.
void BM_BuildGeneratedLevel(benchmark::State& state) {
    int number = 13;
    double maxMs = 0;
    int mostAttempts = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const LevelLayout layout = LevelGenerator::Plan(number, 1);
        std::string text = LevelGenerator::Scene(layout).dump();
        benchmark::DoNotOptimize(text);
        maxMs = std::max(maxMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mostAttempts = std::max(mostAttempts, layout.attempt + 1);
        number = number == 212 ? 13 : number + 1;
    }
    state.counters["ms_max"] = maxMs;
    state.counters["attempts_max"] = mostAttempts;
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_BuildGeneratedLevel)->Unit(benchmark::kMillisecond);

// The shipped game from a record at level 13: each iteration wins on to the next generated level.
void BM_GeneratedLevelChange(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const ScratchFolder data;
    std::ofstream(data.Path() / "prefs.json")
        << R"({"Data": "{\"Game\":{\"Level\":{\"value\":13},\"Coins\":{\"value\":0}},)"
           R"(\"Settings\":{\"SoundEnabled\":{\"value\":true},\"VibrationEnabled\":{\"value\":true}}}"})";
    int maxFrames = 0;
    long long totalFrames = 0;
    double maxMs = 0;
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        StartShippedGame(runtime, data.Path());
        bool loaded = false;
        GameC::Instance()->OnLevelLoaded.Subscribe([&](int) { loaded = true; });
        while (!loaded) runtime.Frame(kFrame);
        for (int i = 0; i < 30; ++i) runtime.Frame(kFrame);
        for (auto _ : state) {
            loaded = false;
            const auto start = std::chrono::steady_clock::now();
            GameC::Instance()->NextLevel();
            int frames = 0;
            while (!loaded && frames < 600) {
                runtime.Frame(kFrame);
                ++frames;
            }
            if (!loaded) {
                state.SkipWithError("the next level was not announced within 600 frames");
                break;
            }
            maxMs = std::max(maxMs,
                             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            maxFrames = std::max(maxFrames, frames);
            totalFrames += frames;
        }
    }
    state.counters["frames_max"] = maxFrames;
    state.counters["frames_mean"] = static_cast<double>(totalFrames) / static_cast<double>(state.iterations());
    state.counters["ms_max"] = maxMs;
}
BENCHMARK(BM_GeneratedLevelChange)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
