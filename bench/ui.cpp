// Event dispatch and layout of a 300-element HUD, and building its draw list.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/NullRenderer.h"

namespace {

// 30 panels, each with a background image and nine children: 4 images (one filled radial),
// 3 labels and 2 buttons; 300 UI elements in all.
std::string HudScene() {
    // The canvas is written without a trailing comma, so every object added below starts with its
    // own comma and the list can be closed at any panel count.
    std::string s =
        R"({"objects": [{"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]})";
    for (int p = 0; p < 30; ++p) {
        std::string id = "p" + std::to_string(p);
        // Panels fill five columns and six rows: panel 7 is in column 2 and row 1, giving x = 2 *
        // 140 - 280 = 0 and y = 1 * 200 - 500 = -300. At 130 by 190 units a panel leaves a gap of
        // 10 to its neighbours both ways.
        float x = static_cast<float>((p % 5) * 140 - 280), y = static_cast<float>((p / 5) * 200 - 500);
        s +=
            R"(, {"id": ")" + id +
            R"(", "parent": "canvas", "transform": {"type": "RectTransform", "anchoredPosition": [)" +
            std::to_string(x) + ", " + std::to_string(y) +
            R"(], "sizeDelta": [130, 190]}, "components": [{"type": "Image"}, {"type": "CanvasGroup", "alpha": 0.9}]})";
        for (int c = 0; c < 9; ++c) {
            // The slot number picks the kind: 0 is the radial fill, 1 to 3 are sprites, 4 to 6
            // labels, 7 and 8 buttons. A button's string holds two components joined by a comma,
            // which works because it is pasted straight into the components array.
            std::string comp =
                c < 4
                    ? (c == 0
                           ? R"({"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.6})"
                           : R"({"type": "Image", "sprite": "builtin/rounded"})")
                : c < 7 ? R"({"type": "Text", "text": "Coins 1234", "fontSize": 20})"
                        : R"({"type": "Image"}, {"type": "Button"})";
            // Rows are 18 high and 20 apart, so the last child (c = 8) starts 160 below the
            // panel's top and ends at 178, inside the panel's height of 190. The child's id is the
            // panel's id plus "c" and the slot, such as p7c8, which keeps ids unique across
            // panels.
            s +=
                R"(, {"id": ")" + id + "c" + std::to_string(c) + R"(", "parent": ")" + id +
                R"(", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, )" +
                std::to_string(-c * 20) + R"(], "sizeDelta": [-10, 18]}, "components": [)" + comp + "]}";
        }
    }
    return s + "]}";
}

// The screen size is set before the scene loads, so the first frame already sees 1080 by 2340.
// That frame runs here to keep the cost of starting the scene out of the measurements. The pointer
// position 540, 1170 used below is the middle of this screen.
void Setup(engine::Runtime& runtime) {
    engine::Screen::SetSize(1080, 2340);
    runtime.Scenes().LoadSceneFromTextNow(HudScene(), "hud.json");
    runtime.Frame(1.0f / 60.0f);
}

// A whole frame of an otherwise empty game with the HUD, a finger dragging across it.
void BM_HudDispatchAndLayout(benchmark::State& state) {
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    Setup(runtime);
    engine::DeviceInput& input = *engine::Input::System();
    // The pointer is pressed once and not released, so each later move belongs to the same press.
    input.PressPointer({540, 1170});
    runtime.Frame(1.0f / 60.0f);
    // Warm-up and timed loop share x, so the motion goes on without a jump: 120 warm-up moves of
    // 0.5 take it from 540 to 600, and the first timed move goes to 600.5.
    float x = 540;
    for (int i = 0; i < 120; ++i) {  // warm up
        input.MovePointer({x += 0.5f, 1170});
        runtime.Frame(1.0f / 60.0f);
    }
    // The counter covers the whole process, so only its growth from here on counts; taking it
    // before the warm-up would add one-time allocations to the average.
    long before = gAllocationCount.load();
    long frames = 0;
    for (auto _ : state) {
        input.MovePointer({x += 0.5f, 1170});
        runtime.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
}
// The library may call the function several times while it looks for a suitable iteration count.
// Each call builds its own runtime and warms it up again, so no state carries over between them.
BENCHMARK(BM_HudDispatchAndLayout)->Unit(benchmark::kMicrosecond);

// Taps (press and release in one frame) on the HUD's buttons, one per frame.
void BM_HudTaps(benchmark::State& state) {
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    Setup(runtime);
    engine::DeviceInput& input = *engine::Input::System();
    for (int i = 0; i < 60; ++i) {
        // Both events arrive before Frame runs, so one frame has to handle the press as well as
        // the release. The 60 warm-up frames use the same sequence as the timed ones.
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
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_HudTaps)->Unit(benchmark::kMicrosecond);

// The draw list the renderer takes each frame.
void BM_HudDrawList(benchmark::State& state) {
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    Setup(runtime);
    // Setup has to come first, as the current event system is dereferenced without a check.
    engine::EventSystem& events = *engine::EventSystem::Current();
    for (int i = 0; i < 10; ++i) events.BuildDrawList();
    long before = gAllocationCount.load();
    long frames = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        // No frame runs between builds, so the HUD stays unchanged and the time is that of
        // building the list alone. Only the size is kept, and each pass overwrites it, so the
        // vertices counter reports the last build. Here allocs_per_frame means allocations per
        // build.
        vertices = events.BuildDrawList().vertices.size();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_HudDrawList)->Unit(benchmark::kMicrosecond);

// A runner's floating bars: a world-space canvas with a Fire and a Water bar (back and fill
// each) and a title, drawn in the 3D pass of a camera following the runner.
const char* kRunnerBars = R"({"objects": [
  {"id": "camera", "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 4, -6], "rotation": [20, 0, 0]},
   "components": [{"type": "Camera"}]},
  {"id": "runner", "name": "Runner"},
  {"id": "bars", "name": "Bars", "parent": "runner", "transform": {"type": "RectTransform", "position": [0, 2.3, 0],
     "scale": 0.01, "sizeDelta": [200, 90]}, "components": [{"type": "Canvas", "renderMode": "WorldSpace"}]},
  {"id": "fireBack", "parent": "bars", "transform": {"type": "RectTransform", "anchoredPosition": [0, 30], "sizeDelta": [180, 18]},
   "components": [{"type": "Image", "color": "#101830"}]},
  {"id": "fire", "name": "Fire Fill", "parent": "bars", "transform": {"type": "RectTransform", "anchoredPosition": [0, 30], "sizeDelta": [180, 18]},
   "components": [{"type": "Image", "color": "#FF5A1F", "imageType": "Filled"}]},
  {"id": "waterBack", "parent": "bars", "transform": {"type": "RectTransform", "anchoredPosition": [0, 8], "sizeDelta": [180, 18]},
   "components": [{"type": "Image", "color": "#101830"}]},
  {"id": "water", "name": "Water Fill", "parent": "bars", "transform": {"type": "RectTransform", "anchoredPosition": [0, 8], "sizeDelta": [180, 18]},
   "components": [{"type": "Image", "color": "#1FA3FF", "imageType": "Filled"}]},
  {"id": "title", "name": "Title", "parent": "bars", "transform": {"type": "RectTransform", "anchoredPosition": [0, -25], "sizeDelta": [200, 30]},
   "components": [{"type": "Text", "text": "NO TECHNIQUE", "fontSize": 24}]}
]})";

// Whole frames with the runner moving, the bars' fills changing and the title switching.
void BM_WorldCanvasBars(benchmark::State& state) {
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    testing_support::NullRenderer renderer;
    // The renderer is attached before the scene loads and stays attached for all frames, so each
    // one can include drawing; the vertex counter at the end is read from it.
    runtime.GetSystem<engine::RenderSystem>().SetRenderer(&renderer);
    runtime.Scenes().LoadSceneFromTextNow(kRunnerBars, "bars.json");
    // Find goes by the name field, not the id, so these strings must match the names in
    // kRunnerBars. The results are used unchecked, and a renamed object would end in a null
    // dereference.
    engine::Transform& runner = engine::SceneObject::Find("Runner")->GetTransform();
    auto* fire = engine::SceneObject::Find("Fire Fill")->GetComponent<engine::Image>();
    auto* water = engine::SceneObject::Find("Water Fill")->GetComponent<engine::Image>();
    auto* title = engine::SceneObject::Find("Title")->GetComponent<engine::Text>();
    const std::string titles[] = {"NO TECHNIQUE", "FIRE BREATHING", "WATER BREATHING"};
    long frame = 0;
    // One step of play, shared by warm-up and timed loop so that both do the same work and the
    // frame number runs on between them.
    auto play = [&] {
        ++frame;
        // The runner sweeps x from -2 to 1.95 in 80 frames and then jumps back, while z grows by
        // 0.2 a frame: frame 80 puts it at x = -2, z = 16.
        runner.SetPosition({static_cast<float>(frame % 80) * 0.05f - 2.0f, 0, static_cast<float>(frame) * 0.2f});
        // The fills run from 0 to 0.99 half a cycle apart, so both change on every frame: at frame
        // 60 fire is 0.6 and water 0.1.
        fire->SetFillAmount(static_cast<float>(frame % 100) / 100.0f);
        water->SetFillAmount(static_cast<float>((frame + 50) % 100) / 100.0f);
        // Frame 20 picks title 1, frame 40 title 2 and frame 60 title 0 again. The scene starts
        // with title 0, so every switch, the first included, brings a different text.
        if (frame % 20 == 0) title->SetText(titles[(frame / 20) % 3]);
        runtime.Frame(1.0f / 60.0f);
    };
    // These 120 frames hold six title switches, so each of the three texts has been set twice
    // before counting starts.
    for (int i = 0; i < 120; ++i) play();  // warm up
    long before = gAllocationCount.load();
    long frames = 0;
    for (auto _ : state) {
        play();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
    state.counters["world_vertices"] = static_cast<double>(renderer.WorldOverlayVertices());
}
BENCHMARK(BM_WorldCanvasBars)->Unit(benchmark::kMicrosecond);

}  // namespace
