// Generated levels: building one (its layout with the rule checks and retries, then its scene
// text), and the shipped game changing from one generated level to the next, in frames from the
// request to the level's announcement and in time for those frames.
#include <benchmark/benchmark.h>

#include "ScratchFolder.h"
#include "ShippedLevelChange.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "game/LevelGenerator.h"

namespace {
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
        maxMs = std::max(maxMs,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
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
    const ScratchFolder data;
    std::ofstream(data.Path() / "prefs.json")
        << R"({"Data": "{\"Game\":{\"Level\":{\"value\":13},\"Coins\":{\"value\":0}},)"
           R"(\"Settings\":{\"SoundEnabled\":{\"value\":true},\"VibrationEnabled\":{\"value\":true}}}"})";
    MeasureShippedLevelChanges(state, data.Path());
}
BENCHMARK(BM_GeneratedLevelChange)->Unit(benchmark::kMillisecond);
}  // namespace
