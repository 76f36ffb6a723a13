// The runner in steady play: one frame per physics step on a level-sized straight track (40
// segments with rails), running forward while a held drag steers it from rail to rail, with the
// heading smoothing, the controller's moves against ground and rails, the run cycle playing on
// the ragdoll's kinematic bones, the runner's own game logic (its bars kept facing the camera)
// and the camera rig of the main scene following it. Reports the time of such a frame and the
// heap allocations per frame once warmed up.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/DeviceInput.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameC.h"

namespace {

constexpr float kStep = 0.02f;  // one frame = one physics step
constexpr int kSegments = 40;

// The camera rig and the light, as the main scene holds them.
std::string MainSceneRig() {
    std::ifstream in(std::filesystem::path(ELEMENT_RUN_CONTENT_DIR) / "scenes" / "main.json");
    const nlohmann::json main = nlohmann::json::parse(in);
    std::string s;
    for (const nlohmann::json& object : main["objects"]) {
        const std::string id = object.value("id", "");
        if (id == "cameraRig" || id == "cameraHolder" || id == "camera" || id == "confetti" || id == "confettiWater" ||
            id == "sun")
            s += ",\n" + object.dump();
    }
    return s;
}

std::string Level() {
    std::string s = R"({"objects": [
        {"id": "game", "name": "GameC", "components": [{"type": "GameC"}]},
        {"id": "save", "name": "Save", "components": [{"type": "SaveLoadSystem", "saveDelay": 0}]},
        {"id": "runner", "prefab": "prefabs/runner.json"})" +
                    MainSceneRig();
    for (int i = 0; i < kSegments; ++i)
        s += ",\n{\"id\": \"seg" + std::to_string(i) +
             "\", \"prefab\": \"prefabs/track_segment.json\", "
             "\"transform\": {\"position\": [0, 0, " +
             std::to_string(-5 + 10 * i) + "]}}";
    return s + "]}";
}

void BM_RunnerStep(benchmark::State& state) {
    const ScratchFolder data;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        runtime.SetDataDirectory(data.Path());
        runtime.GetSystem<engine::PhysicsWorld>();  // names the layers the runner uses, as start-up does
        runtime.Scenes().LoadSceneFromTextNow(Level(), "level.json");
        for (int i = 0; i < 3; ++i) runtime.Frame(kStep);  // first frames and the game's start-up
        engine::Transform& runner = engine::SceneObject::Find("Runner")->GetTransform();
        GameC::Instance()->StartRun.Raise();  // the runner's own logic starts the run cycle

        engine::DeviceInput& input = runtime.GetSystem<engine::DeviceInput>();
        engine::Vector2 pointer{225, 400};
        input.PressPointer(pointer);
        long long frames = 0;
        double forward = 0;  // units run, to show the runner really runs
        float widest = 0;    // farthest from the middle, to show it reaches the rails
        const engine::Transform& rig = engine::SceneObject::Find("CameraRig")->GetTransform();
        double cameraForward = 0;  // units the camera rig moved on, to show it follows
        auto frame = [&] {
            // A held drag that swings 4 pixels per frame right for a second, then left: the
            // runner crosses the track and slides along each rail in turn.
            pointer.x += (frames / 50) % 2 == 0 ? 4.0f : -4.0f;
            input.MovePointer(pointer);
            // Back to the start before the end of the track, as a new level would place it.
            if (runner.Position().z > 10.0f * kSegments - 30.0f) runner.SetPosition({runner.Position().x, 0, 0});
            const float z = runner.Position().z, rigZ = rig.Position().z;
            runtime.Frame(kStep);
            forward += runner.Position().z - z;
            cameraForward += std::max(0.0f, rig.Position().z - rigZ);
            widest = std::max(widest, std::abs(runner.Position().x));
            ++frames;
        };
        for (int i = 0; i < 2000; ++i) frame();  // warm-up: past one full lap of the track
        auto allocations = [] { return gAllocationCount.load() + engine::BulletAllocator::SystemAllocations(); };
        const long long before = allocations();
        const long long framesBefore = frames;
        forward = 0;
        cameraForward = 0;
        for (auto _ : state) frame();
        const double measured = static_cast<double>(frames - framesBefore);
        state.counters["allocs_per_step"] = static_cast<double>(allocations() - before) / measured;
        state.counters["forward_speed"] = forward / (measured * kStep);
        state.counters["widest_x"] = widest;
        state.counters["camera_speed"] = cameraForward / (measured * kStep);
    }
}
BENCHMARK(BM_RunnerStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
