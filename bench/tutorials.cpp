// Frames of a playing tutorial: the routines, tweens and UI passes that drive each variant.
// Counts the heap allocations of steady play: per frame on average, and the share of frames that
// allocate at all (a repeating variant builds its next round of routines once per cycle).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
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

void BM_TutorialPlaying(benchmark::State& state) {
    const int variant = static_cast<int>(state.range(0));
    state.SetLabel(kNames[variant]);
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    runtime.Scenes().LoadSceneFromTextNow(Scene(variant), "tutorial.json");
    runtime.Frame(1.0f / 60.0f);
    auto* item = engine::SceneObject::Find("Item")->GetComponent<Morvel::UI::TutorialItem>();
    item->Play();
    for (int i = 0; i < 600; ++i) runtime.Frame(1.0f / 60.0f);  // warm up: pools and caches reach their size
    const long long before = gAllocationCount.load();
    long long frames = 0, allocatingFrames = 0;
    for (auto _ : state) {
        const long long start = gAllocationCount.load();
        runtime.Frame(1.0f / 60.0f);
        if (gAllocationCount.load() != start) ++allocatingFrames;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / static_cast<double>(frames);
}
BENCHMARK(BM_TutorialPlaying)->DenseRange(0, 4)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
