// The shipped levels as the game plays them: the main scene with every manager, the camera rig
// and the interface, and one level of the build list loaded beside it, its obstacles spinning,
// sliding, swinging and travelling, its pickups and gates animating, the runner waiting on the
// start line. Reports the time of one frame (one physics step) of the first and of the densest
// level, and the heap allocations per frame once warmed up.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "ScratchFolder.h"
#include "ShippedGame.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Collider.h"
#include "game/LevelsController.h"
#include "game/SceneLevelsProvider.h"

namespace {

constexpr float kStep = 0.02f;  // one frame = one physics step

void BM_LevelFrame(benchmark::State& state) {
    const ScratchFolder data;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        StartShippedGame(runtime, data.Path());
        engine::SceneManager& scenes = runtime.Scenes();
        const int level = static_cast<int>(state.range(0));
        scenes.LoadSceneNow(scenes.ScenePathByBuildIndex(level), engine::LoadSceneMode::Additive);
        // The provider beside the levels controller; the game's own first load plays this level again.
        LevelsController::Instance()->GetComponent<SceneLevelsProvider>()->PlayTestScene();
        for (int i = 0; i < 500; ++i) runtime.Frame(kStep);  // the load, the fade-in, obstacles' first cycles

        const engine::Scene& loaded = scenes.GetSceneAt(1);
        long long colliders = 0;
        for (size_t i = 0; i < loaded.ObjectCount(); ++i)
            if (loaded.ObjectAt(i).GetComponent<engine::Collider>()) ++colliders;
        auto allocations = [] { return gAllocationCount.load() + engine::BulletAllocator::SystemAllocations(); };
        const long long before = allocations();
        long long frames = 0;
        for (auto _ : state) {
            runtime.Frame(kStep);
            ++frames;
        }
        state.counters["allocs_per_frame"] = static_cast<double>(allocations() - before) / static_cast<double>(frames);
        state.counters["level_objects"] = static_cast<double>(loaded.ObjectCount());
        state.counters["level_colliders"] = static_cast<double>(colliders);
    }
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
