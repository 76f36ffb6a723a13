// Event dispatch and layout of a 300-element HUD, and building its draw list.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"


namespace {

// 30 panels, each with a background image and nine children: 4 images (one filled radial),
// 3 labels and 2 buttons; 300 UI elements in all.
std::string HudScene() {
    std::string s = R"({"objects": [{"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]})";
    for (int p = 0; p < 30; ++p) {
        std::string id = "p" + std::to_string(p);
        float x = static_cast<float>((p % 5) * 140 - 280), y = static_cast<float>((p / 5) * 200 - 500);
        s += R"(, {"id": ")" + id + R"(", "parent": "canvas", "transform": {"type": "RectTransform", "anchoredPosition": [)" +
             std::to_string(x) + ", " + std::to_string(y) +
             R"(], "sizeDelta": [130, 190]}, "components": [{"type": "Image"}, {"type": "CanvasGroup", "alpha": 0.9}]})";
        for (int c = 0; c < 9; ++c) {
            std::string comp = c < 4   ? (c == 0 ? R"({"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.6})"
                                                 : R"({"type": "Image", "sprite": "builtin/rounded"})")
                               : c < 7 ? R"({"type": "Text", "text": "Coins 1234", "fontSize": 20})"
                                       : R"({"type": "Image"}, {"type": "Button"})";
            s += R"(, {"id": ")" + id + "c" + std::to_string(c) + R"(", "parent": ")" + id +
                 R"(", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, )" +
                 std::to_string(-c * 20) + R"(], "sizeDelta": [-10, 18]}, "components": [)" + comp + "]}";
        }
    }
    return s + "]}";
}

void Setup(engine::Runtime& runtime) {
    engine::Screen::SetSize(1080, 2340);
    runtime.Scenes().LoadSceneFromTextNow(HudScene(), "hud.json");
    runtime.Frame(1.0f / 60.0f);
}

// A whole frame of an otherwise empty game with the HUD, a finger dragging across it.
void BM_HudDispatchAndLayout(benchmark::State& state) {
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    Setup(runtime);
    engine::InputSystem& input = *engine::Input::System();
    input.PressPointer({540, 1170});
    runtime.Frame(1.0f / 60.0f);
    float x = 540;
    for (int i = 0; i < 120; ++i) {  // warm up
        input.MovePointer({x += 0.5f, 1170});
        runtime.Frame(1.0f / 60.0f);
    }
    long before = gAllocationCount.load();
    long frames = 0;
    for (auto _ : state) {
        input.MovePointer({x += 0.5f, 1170});
        runtime.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_HudDispatchAndLayout)->Unit(benchmark::kMicrosecond);

// Taps (press and release in one frame) on the HUD's buttons, one per frame.
void BM_HudTaps(benchmark::State& state) {
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    Setup(runtime);
    engine::InputSystem& input = *engine::Input::System();
    for (int i = 0; i < 60; ++i) {
        input.PressPointer({540, 1170});
        input.ReleasePointer({540, 1170});
        runtime.Frame(1.0f / 60.0f);
    }
    long before = gAllocationCount.load();
    long frames = 0;
    for (auto _ : state) {
        input.PressPointer({540, 1170});
        input.ReleasePointer({540, 1170});
        runtime.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_HudTaps)->Unit(benchmark::kMicrosecond);

// The draw list the renderer takes each frame.
void BM_HudDrawList(benchmark::State& state) {
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    Setup(runtime);
    engine::EventSystem& events = *engine::EventSystem::Current();
    for (int i = 0; i < 10; ++i) events.BuildDrawList();
    long before = gAllocationCount.load();
    long frames = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        vertices = events.BuildDrawList().vertices.size();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_HudDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
