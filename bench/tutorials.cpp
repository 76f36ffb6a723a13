// Frames of a playing tutorial: the routines, tweens and UI passes that drive each variant, and
// the routine helpers alone, cycling a chain and a counted repeat under an endless repeat.
// Counts the heap allocations of steady play: per frame on average, and the share of frames that
// allocate at all (a repeating variant builds its next round of routines once per cycle).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/routines/CoroutineTemplate.h"
#include "ui/TutorialItem.h"

namespace {

const char* const kVariants[] = {
    R"({"type": "Tutorial_DragToMove", "hand": "hand", "leftInfinityCenter": "left", "rightInfinityCenter": "right", "moveTime": 2.6})",
    R"({"type": "Tutorial_HoldToMove", "hand": "hand", "moveTime": 1.0, "pressTime": 0.2, "interval": 0.4})",
    R"({"type": "Tutorial_Swipe", "hand": "handImage", "moveTime": 1.2})",
    R"({"type": "Tutorial_TapTapTap", "hand": "hand", "moveTime": 0.3, "interval": 0.4})",
    R"({"type": "Tutorial_TapToPlay", "hand": "hand", "circle": "circle", "moveTime": 0.18, "interval": 0.08})",
};
const char* const kNames[] = {"DragToMove", "HoldToMove", "Swipe", "TapTapTap", "TapToPlay"};

std::string Scene(int variant) {
    return std::string(R"({"objects": [
        {"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
        {"id": "item", "name": "Item", "parent": "canvas", "transform": {"type": "RectTransform"}, "components": [)") +
           kVariants[variant] + R"(]},
        {"id": "left", "parent": "item", "transform": {"type": "RectTransform", "anchoredPosition": [-120, 0]}},
        {"id": "right", "parent": "item", "transform": {"type": "RectTransform", "anchoredPosition": [120, 0]}},
        {"id": "hand", "parent": "item", "transform": {"type": "RectTransform", "sizeDelta": [170, 170]},
         "components": [{"type": "Image", "sprite": "sprites/hand.png"}]},
        {"id": "handImage", "parent": "item", "transform": {"type": "RectTransform", "sizeDelta": [170, 170]},
         "components": [{"type": "Image", "sprite": "sprites/hand.png"}]},
        {"id": "circle", "parent": "item", "transform": {"type": "RectTransform", "sizeDelta": [130, 130]},
         "components": [{"type": "Image", "sprite": "sprites/circle.png"}]}
    ]})";
}

// The timed frames, with the heap allocations per frame and the share of frames that allocated.
void MeasureFrames(benchmark::State& state, engine::Runtime& runtime) {
    const long long before = gAllocationCount.load();
    long long frames = 0, allocatingFrames = 0;
    for (auto _ : state) {
        const long long start = gAllocationCount.load();
        runtime.Frame(1.0f / 60.0f);
        if (gAllocationCount.load() != start) ++allocatingFrames;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / static_cast<double>(frames);
}

void BM_TutorialPlaying(benchmark::State& state) {
    const int variant = static_cast<int>(state.range(0));
    state.SetLabel(kNames[variant]);
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    runtime.Scenes().LoadSceneFromTextNow(Scene(variant), "tutorial.json");
    runtime.Frame(1.0f / 60.0f);
    auto* item = engine::SceneObject::Find("Item")->GetComponent<Morvel::UI::TutorialItem>();
    item->Play();
    for (int i = 0; i < 600; ++i) runtime.Frame(1.0f / 60.0f);  // warm up: pools and caches reach their size
    MeasureFrames(state, runtime);
}
BENCHMARK(BM_TutorialPlaying)->DenseRange(0, 4)->Iterations(3000)->Unit(benchmark::kMicrosecond);

struct Host : engine::Component {
    float value = 0.0f;
    int ticks = 0;
    int chainsFinished = 0;
};

// Every 0.5 s: a chain of a float lerp, a scale and a vector lerp appended with Then, and a
// counted repeat of three ticks.
void BM_RoutineHelpersCycling(benchmark::State& state) {
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    Host* host = runtime.Scenes()
                     .LoadSceneFromTextNow(R"({"objects": [{"name": "Host"}]})", "helpers.json")
                     .Root(0)
                     .AddComponent<Host>();
    CoroutineTemplate::RepeatCoroutine(host, 0.5f, [host](int) {
        const CoroutineTemplate::Settings eased(false, 0.0f, false, false, 0.0f, CoroutineTemplate::EaseInOutCurve());
        engine::Transform* transform = &host->GetTransform();
        CoroutineTemplate::LerpCoroutine(
            host, true, 0.1f, 0.0f, 1.0f, [host](float v) { host->value = v; }, {}, eased)
            ->Then(CoroutineTemplate::ScaleTo(host, false, transform, {2, 2, 2}, 0.1f, CoroutineTemplate::Axis::ALL))
            ->Then(CoroutineTemplate::LerpCoroutine(
                host, false, 0.1f, engine::Vector3{2, 2, 2}, engine::Vector3::One(),
                [transform](engine::Vector3 scale) { transform->SetLocalScale(scale); },
                [host] { ++host->chainsFinished; }));
        CoroutineTemplate::RepeatCoroutine(host, 3, 0.1f, [host](int) { ++host->ticks; });
    });
    for (int i = 0; i < 120; ++i) runtime.Frame(1.0f / 60.0f);  // warm up: two cycles fill the pools
    const int chainsBefore = host->chainsFinished;
    MeasureFrames(state, runtime);
    state.counters["chains_finished"] = host->chainsFinished - chainsBefore;
}
BENCHMARK(BM_RoutineHelpersCycling)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
