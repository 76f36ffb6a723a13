// Tween pass cost with 10,000 running float tweens, and heap allocations of starting and
// completing tweens once the pool is warm.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

class Gauge : public engine::Component {
public:
    float value = 0;
};

constexpr int kTweens = 10000;

struct World {
    engine::Runtime runtime;
    std::vector<Gauge*> gauges;
    explicit World(int count) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::Scene& scene = runtime.Scenes().LoadSceneFromTextNow(R"({"objects": []})", "bench.json");
        for (int i = 0; i < count; ++i) gauges.push_back(scene.CreateObject("gauge")->AddComponent<Gauge>());
    }
    engine::Tween Start(Gauge* g, float duration) {
        return engine::Tweens::To(
            *g, [g] { return g->value; }, [g](float v) { g->value = v; }, 100.0f, duration);
    }
};

// The tween pass alone (TweenManager::TweenPass), 10,000 endless float tweens.
void BM_TweenPass10000FloatTweens(benchmark::State& state) {
    World world(kTweens);
    for (Gauge* g : world.gauges) world.Start(g, 2.0f).SetLoops(-1, engine::LoopType::Yoyo);
    auto& manager = world.runtime.GetSystem<engine::TweenManager>();
    for (int i = 0; i < 10; ++i) world.runtime.Frame(1.0f / 60.0f);
    const long long before = gAllocationCount.load();
    for (auto _ : state) manager.TweenPass(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["allocs_per_pass"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(state.iterations());
    state.counters["live"] = static_cast<double>(manager.LiveCount());
}
BENCHMARK(BM_TweenPass10000FloatTweens)->Unit(benchmark::kMicrosecond);

// Steady play: every frame 100 short tweens complete and 100 new ones start (with completion
// callbacks), over a warm pool. Reports heap allocations per frame.
void BM_StartAndCompleteCycles(benchmark::State& state) {
    World world(1000);
    int completed = 0;
    size_t next = 0;
    auto startBatch = [&] {
        for (int i = 0; i < 100; ++i) {
            Gauge* g = world.gauges[next++ % world.gauges.size()];
            world.Start(g, 0.1f).SetEase(engine::Ease::InOutCubic).OnComplete([&completed] { ++completed; });
        }
    };
    for (int i = 0; i < 200; ++i) {  // warm-up: the pool reaches its peak
        startBatch();
        world.runtime.Frame(1.0f / 60.0f);
    }
    const long long before = gAllocationCount.load();
    for (auto _ : state) {
        startBatch();
        world.runtime.Frame(1.0f / 60.0f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(state.iterations());
    state.counters["completed_per_frame"] =
        benchmark::Counter(static_cast<double>(completed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartAndCompleteCycles)->Unit(benchmark::kMicrosecond);

}  // namespace
