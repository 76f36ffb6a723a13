#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "ShippedGame.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/GameC.h"

// The shipped game started on the record in `data`: once its first level is in and has run half a
// second, each iteration asks for the next level and runs frames until it is announced. Counters:
// frames from the request to the announcement (most and mean) and the most time those frames took.
inline void MeasureShippedLevelChanges(benchmark::State& state, const std::filesystem::path& data) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kFrameLimit = 600;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    int maxFrames = 0;
    long long totalFrames = 0;
    double maxMs = 0;
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        StartShippedGame(runtime, data);
        bool loaded = false;
        GameC::Instance()->OnLevelLoaded.Subscribe([&](int) { loaded = true; });
        while (!loaded) runtime.Frame(kFrame);
        for (int i = 0; i < 30; ++i) runtime.Frame(kFrame);
        for (auto _ : state) {
            loaded = false;
            const auto start = std::chrono::steady_clock::now();
            GameC::Instance()->NextLevel();
            int frames = 0;
            while (!loaded && frames < kFrameLimit) {
                runtime.Frame(kFrame);
                ++frames;
            }
            if (!loaded) {
                state.SkipWithError("the next level was not announced within 600 frames");
                break;
            }
            maxMs = std::max(
                maxMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            maxFrames = std::max(maxFrames, frames);
            totalFrames += frames;
        }
    }
    state.counters["frames_max"] = maxFrames;
    state.counters["frames_mean"] = static_cast<double>(totalFrames) / static_cast<double>(state.iterations());
    state.counters["ms_max"] = maxMs;
}
