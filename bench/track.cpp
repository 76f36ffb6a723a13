// A level-sized track as shipped: 200 animated obstacles (blades, pendulums and saws with their
// endless tweens), 300 spinning and bobbing pickups and 20 portal pairs over 480 units, with the
// effect pools of the main scene. Every frame one poof is taken from the pool (the ring hands
// out copies still playing). Measures one headless frame (everything but drawing) and its heap
// allocations once the level has settled.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "track/PoolFx.h"
#include "track/PoolManager.h"

namespace {

constexpr float kLength = 480.0f;

std::string Place(const std::string& prefab, float x, float z) {
    return R"({"prefab": "prefabs/)" + prefab + R"(.json", "transform": {"position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + "]}},\n";
}

// Which kinds of track object a run places (a mask), so their shares of the frame can be told apart.
enum Kinds { kObstacles = 1, kPickups = 2, kPortals = 4, kAll = 7 };

std::string LevelText(int kinds) {
    std::string objects;
    const char* obstacles[] = {"obstacle_blade", "obstacle_pendulum", "obstacle_saw"};
    for (int i = 0; i < 200 && (kinds & kObstacles); ++i) {
        const std::string prefab = obstacles[i % 3];
        objects += Place(prefab, prefab == "obstacle_blade" ? -2.5f : 0.0f, 10.0f + i * (kLength - 20.0f) / 200.0f);
    }
    for (int i = 0; i < 300 && (kinds & kPickups); ++i)
        objects += Place(i % 2 ? "pickup_water" : "pickup_fire", static_cast<float>(i % 3) * 2.0f - 2.0f,
                         5.0f + (i / 3) * (kLength - 10.0f) / 100.0f);
    for (int i = 0; i < 20 && (kinds & kPortals); ++i)
        objects += Place("portal_pair", 0, 12.0f + i * (kLength - 24.0f) / 20.0f);
    objects += R"({"id": "pools", "name": "PoolManager", "components": [{"type": "PoolManager"},
        {"type": "PoolGenerator", "pools": [{"template": {"prefab": "prefabs/poof_star.json"}, "count": 6},
                                            {"template": {"prefab": "prefabs/poof_dust.json"}, "count": 6}]}]})";
    return R"({"objects": [)" + objects + "]}";
}

void BM_TrackFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    runtime.Scenes().LoadSceneFromTextNow(LevelText(static_cast<int>(state.range(0))), "bench.json");
    auto& prefabs = runtime.GetSystem<engine::PrefabLibrary>();
    const PoolFx* poofs[] = {prefabs.Get("prefabs/poof_star.json").GetComponent<PoolFx>(),
                             prefabs.Get("prefabs/poof_dust.json").GetComponent<PoolFx>()};
    long long frame = 0;
    auto step = [&] {
        const float z = static_cast<float>(frame % 480);
        PoolManager::Instance()->ReuseObject(poofs[frame % 2], {0, 1, z}, engine::Quaternion::Identity());
        runtime.Frame(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 240; ++i) step();  // every pool copy used, every effect and tween warm

    auto allocations = [] { return gAllocationCount.load() + engine::BulletAllocator::SystemAllocations(); };
    const long long before = allocations();
    for (auto _ : state) step();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations() - before) / frames;
    state.counters["tweens"] = static_cast<double>(runtime.GetSystem<engine::TweenManager>().LiveCount());
    state.counters["colliders"] = static_cast<double>(runtime.GetSystem<engine::PhysicsWorld>().ColliderCount());
}
BENCHMARK(BM_TrackFrame)
    ->ArgName("kinds")
    ->Arg(kAll)
    ->Arg(kObstacles)
    ->Arg(kPickups)
    ->Arg(kPortals)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
