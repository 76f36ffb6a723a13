// The built-in player on the game's own levels, headless at a fixed 1/60 s frame.
//
// BM_BotLevelFrame: the whole frame as the game runs it with the good bot playing (its input,
// every game component, physics, tweens, particles, the interface; no rendering), averaged over
// whole levels one after another, with the heap allocations per frame outside level loads (from
// the level's load request until a second after it has loaded), and in how many frames they
// fell, and the mean frame time over level 3 alone (its loads left out).
//
// BM_BotPlan: the bot's own look at the track, one planning step with the track objects of a
// level in view.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "ScratchFolder.h"
#include "ShippedGame.h"

#include <chrono>

#include "app/Bot.h"
#include "app/BotPlanner.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletAllocator.h"
#include "game/GameC.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 60;  // frames after a level has loaded still counted as its load

long long Allocations() { return gAllocationCount.load() + engine::BulletAllocator::SystemAllocations(); }

void BM_BotLevelFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const ScratchFolder data;
    long long levelEnds = 0, wins = 0;
    double countedFrames = 0, countedAllocations = 0, allocatingFrames = 0;
    double level3Seconds = 0, level3Frames = 0;
    int level = 0;
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        StartShippedGame(runtime, data.Path());
        Bot::Settings settings;
        runtime.GetSystem<Bot>().Play(settings);
        runtime.Frame(kFrame);
        GameC* game = GameC::Instance();
        int settle = kSettleFrames;
        bool loading = true;
        game->OnLevelStartLoading.Subscribe([&](int) { loading = true; });
        game->OnLevelLoaded.Subscribe([&](int number) {
            level = number;
            loading = false;
            settle = kSettleFrames;
        });
        game->OnLevelEnd.Subscribe([&](bool won) {
            ++levelEnds;
            wins += won ? 1 : 0;
        });
        // Warm-up: the first level played through once, so that everything met on the way (pools,
        // text, sounds, particles) has been met.
        for (int i = 0; i < 60 * 120 && levelEnds == 0; ++i) runtime.Frame(kFrame);
        levelEnds = wins = 0;
        for (auto _ : state) {
            const long long before = Allocations();
            const auto start = std::chrono::steady_clock::now();
            runtime.Frame(kFrame);
            const auto end = std::chrono::steady_clock::now();
            if (loading || settle > 0) {
                if (!loading) --settle;
                continue;
            }
            const long long allocations = Allocations() - before;
            countedAllocations += static_cast<double>(allocations);
            allocatingFrames += allocations > 0 ? 1.0 : 0.0;
            ++countedFrames;
            if (level == 3) {
                level3Seconds += std::chrono::duration<double>(end - start).count();
                ++level3Frames;
            }
        }
    }
    state.counters["allocs_per_frame"] = countedFrames > 0 ? countedAllocations / countedFrames : 0.0;
    // The frames of the level's few events (the finish, the boss's flight and crash, the win).
    state.counters["allocating_frames"] = allocatingFrames;
    state.counters["level3_frame_us"] = level3Frames > 0 ? level3Seconds * 1e6 / level3Frames : 0.0;
    state.counters["level_ends"] = static_cast<double>(levelEnds);
    state.counters["wins"] = static_cast<double>(wins);
}
// About six levels: every frame of them, loads included.
BENCHMARK(BM_BotLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(60 * 240);

void BM_BotPlan(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const ScratchFolder data;
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    StartShippedGame(runtime, data.Path());
    for (int i = 0; i < 120; ++i) runtime.Frame(kFrame);  // the first level is loaded
    BotPlanner planner;
    planner.Scan(runtime.Scenes());
    planner.Observe(kFrame);
    BotPlanner::Runner runner;
    BotPlanner::Sight sight;
    float z = 0.0f;
    const long long before = Allocations();
    for (auto _ : state) {
        runner.position = {0.0f, 0.0f, z};
        z = z > 300.0f ? 0.0f : z + 0.2f;  // along the level, objects coming into view and going past
        planner.Observe(kFrame);
        benchmark::DoNotOptimize(planner.Plan(runner, sight));
    }
    state.counters["allocs_per_plan"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotPlan)->Unit(benchmark::kMicrosecond);

}  // namespace
