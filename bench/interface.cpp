// One frame of the game's interface during a level: the main scene's canvas (level label,
// restart button, coins, settings gear, hidden end screens and tap bar, the fader with its
// loading label rewritten every frame, the QA toggle and the FPS counter) with the game-flow
// managers, a finger held down and moving, and the draw list built as the renderer would.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace {

// The main scene's managers and interface, without the level loader: the level never arrives,
// so the fader stays opaque and the loading label is rewritten on every frame.
std::string InterfaceScene() {
    std::ifstream in(std::filesystem::path(ELEMENT_RUN_CONTENT_DIR) / "scenes/main.json");
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
    std::set<std::string> kept{"game", "save", "finale", "camera", "canvas"};
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (auto& object : scene["objects"]) {
        const std::string id = object.value("id", "");
        const std::string parent = object.value("parent", "");
        if (kept.count(id) || kept.count(parent)) {
            if (!parent.empty() && !kept.count(parent)) object.erase("parent");  // e.g. the camera off its rig
            kept.insert(id);
            objects.push_back(object);
        }
    }
    scene["objects"] = objects;
    return scene.dump();
}

class Fixture {
public:
    Fixture() {
        runtime_ = std::make_unique<engine::Runtime>(ELEMENT_RUN_CONTENT_DIR);
        runtime_->SetDataDirectory(data_.Path());
        engine::Screen::SetSize(1080, 2340);
        runtime_->Scenes().LoadSceneFromTextNow(InterfaceScene(), "interface.json");
    }
    engine::Runtime& Runtime() { return *runtime_; }

private:
    ScratchFolder data_;  // outlives the runtime, which saves into it
    std::unique_ptr<engine::Runtime> runtime_;
};

void BM_InterfaceFrame(benchmark::State& state) {
    Fixture fixture;
    engine::Runtime& runtime = fixture.Runtime();
    engine::DeviceInput& input = *engine::Input::System();
    engine::EventSystem& events = *engine::EventSystem::Current();
    input.PressPointer({540, 1400});
    float x = 540;
    // Warm up past start-up and several FPS-counter seconds, so every buffer has its size.
    for (int i = 0; i < 300; ++i) {
        input.MovePointer({x += (i % 200 < 100 ? 0.5f : -0.5f), 1400});
        runtime.Frame(1.0f / 60.0f);
        events.BuildDrawList();
    }
    const long long before = gAllocationCount.load();
    long long frames = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        input.MovePointer({x += (frames % 200 < 100 ? 0.5f : -0.5f), 1400});
        runtime.Frame(1.0f / 60.0f);
        vertices = events.BuildDrawList().vertices.size();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocationCount.load() - before) / static_cast<double>(frames);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
