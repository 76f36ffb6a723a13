// How the cost of a track grows with its length: N obstacles (blades, pendulums and saws with
// their endless tweens) plus N spinning and bobbing pickups at the density of a shipped level
// (2.4 units of track per obstacle), for N = 50, 200, 800 and 3,200. The camera stands at the
// start, so from N = 200 on about the same objects are in view. Measures one headless frame
// (everything but drawing), one draw through the null backend, and loading the level; the
// per_pair and per_object counters divide the time by N and by the object count.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "DrawFrames.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/NullRenderer.h"

namespace {

constexpr float kSpacing = 2.4f;  // units of track per obstacle

std::string Place(const std::string& prefab, float x, float z) {
    return R"({"prefab": "prefabs/)" + prefab + R"(.json", "transform": {"position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + "]}},\n";
}

std::string LevelText(int n) {
    std::string objects;
    const char* obstacles[] = {"obstacle_blade", "obstacle_pendulum", "obstacle_saw"};
    for (int i = 0; i < n; ++i) {
        const std::string prefab = obstacles[i % 3];
        objects += Place(prefab, prefab == "obstacle_blade" ? -2.5f : 0.0f, 10.0f + static_cast<float>(i) * kSpacing);
    }
    for (int i = 0; i < n; ++i)
        objects += Place(i % 2 ? "pickup_water" : "pickup_fire", static_cast<float>(i % 3) * 2.0f - 2.0f,
                         5.0f + static_cast<float>(i / 3) * 3.0f * kSpacing);
    objects += R"({"id": "camera", "name": "Camera", "transform": {"position": [0, 4, -6], "rotation": [10, 0, 0]},
        "components": [{"type": "Camera", "farClipPlane": 400}]})";
    return R"({"objects": [)" + objects + "]}";
}

void SetPerObject(benchmark::State& state, int n, size_t objects) {
    const auto per = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_pair"] = benchmark::Counter(static_cast<double>(n), per);
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(objects), per);
}

void BM_ScaleFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    const int n = static_cast<int>(state.range(0));
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    runtime.Scenes().LoadSceneFromTextNow(LevelText(n), "bench.json");
    for (int i = 0; i < 120; ++i) runtime.Frame(1.0f / 60.0f);  // every tween and physics list warm
    const long long before = gAllocationCount.load();
    for (auto _ : state) runtime.Frame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(state.iterations());
    SetPerObject(state, n, 2 * static_cast<size_t>(n));
    state.counters["colliders"] = static_cast<double>(runtime.GetSystem<engine::PhysicsWorld>().ColliderCount());
}
BENCHMARK(BM_ScaleFrame)->ArgName("n")->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

void BM_ScaleDraw(benchmark::State& state) {
    engine::LogCapture quiet;
    const int n = static_cast<int>(state.range(0));
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    runtime.Scenes().LoadSceneFromTextNow(LevelText(n), "bench.json");
    for (int i = 0; i < 30; ++i) runtime.Frame(1.0f / 60.0f);
    engine::RenderSystem& system = runtime.GetSystem<engine::RenderSystem>();
    testing_support::NullRenderer backend;
    DrawFrames(state, system, backend);
    state.counters["renderers"] = static_cast<double>(system.RendererCount());
    system.SetRenderer(nullptr);
}
BENCHMARK(BM_ScaleDraw)->ArgName("n")->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

void BM_ScaleLoad(benchmark::State& state) {
    engine::LogCapture quiet;
    const int n = static_cast<int>(state.range(0));
    const std::string text = LevelText(n);
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
            state.ResumeTiming();
            runtime.Scenes().LoadSceneFromTextNow(text, "bench.json");
            runtime.Frame(1.0f / 60.0f);  // the first frame: starts, enables and the first physics step
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    SetPerObject(state, n, 2 * static_cast<size_t>(n));
}
BENCHMARK(BM_ScaleLoad)->ArgName("n")->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

}  // namespace
