// The older game in steady play: the shipped legacy scene (track, coins, blocks, finish, boss and
// its HUD with the run's progress), one frame per physics step, the runner running along the left
// rail on a clear stretch with Left held, put back to the start every 25 units. Reports the time
// of such a frame and the heap allocations per frame once warmed up.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "ScratchFolder.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/DeviceInput.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "legacy/PlayerMovementOld.h"

namespace {

constexpr float kStep = 0.02f;  // one frame = one physics step

void BM_LegacyRunFrame(benchmark::State& state) {
    const ScratchFolder data;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    {
        engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
        runtime.SetDataDirectory(data.Path());
        runtime.GetSystem<engine::PhysicsWorld>();
        runtime.Scenes().LoadBuildList();
        runtime.Scenes().LoadSceneNow("scenes/legacy.json");
        runtime.Frame(kStep);
        PlayerMovementOld& runner = *PlayerMovementOld::instance.Get();
        engine::Transform& body = runner.GetTransform();
        runtime.GetSystem<engine::DeviceInput>().PressKey(engine::KeyCode::LeftArrow);
        long long frames = 0;
        double forward = 0;
        auto frame = [&] {
            if (body.Position().z > 26.0f) {
                body.SetPosition({-3.7f, 0.0f, 1.0f});
                runner.rb->SetVelocity({});
            }
            const float z = body.Position().z;
            runtime.Frame(kStep);
            forward += body.Position().z - z;
            ++frames;
        };
        for (int i = 0; i < 600; ++i) frame();  // warm-up: past the start panel and several laps
        auto allocations = [] { return gAllocationCount.load() + engine::BulletAllocator::SystemAllocations(); };
        const long long framesBefore = frames;
        const double forwardBefore = forward;
        const long long before = allocations();
        for (auto _ : state) frame();
        const double measured = static_cast<double>(frames - framesBefore);
        state.counters["allocations_per_frame"] = static_cast<double>(allocations() - before) / measured;
        state.counters["units_run_per_frame"] = (forward - forwardBefore) / measured;
        state.counters["still_running"] = runner.isRun && runner.IsActiveAndEnabled() ? 1 : 0;
    }
}
BENCHMARK(BM_LegacyRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
