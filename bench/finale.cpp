// The finale's heaviest second: the content's finish area (the boss on its ragdoll rig, 135
// finish segments, the 8 x 5 brick wall with its effects) with the boss knocked down the track at
// no power (88 units in 1 s, the fastest crash) into the wall, which blows the 40 bricks apart
// while the boss's 11 bones go limp. Each iteration is one such second, 60 frames of 1/60 s from
// the frame before the crash on, run headless (everything but rendering). The finish area is
// loaded anew, untimed, before each and unloaded after it, in one runtime, as levels come and go
// in a session; one unmeasured finale runs first. Gives the mean frame, the worst frame of all,
// and the worst frame of a second averaged over the seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "AllocationCounter.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "finale/Boss.h"
#include "finale/Wall.h"
#include "player/RagdollHandler.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerSecond = 60;
constexpr int kCrashFrames = 4;  // the frames that may hold the crash: a move, and a step to notice it

// The game's hub carries the wall's notice to the boss.
const char* kScene = R"({"objects": [
  {"id": "game", "name": "GameC", "components": [{"type": "GameC"}]},
  {"id": "finish", "prefab": "prefabs/finish.json"}
]})";

struct Finale {
    engine::Runtime* runtime = nullptr;
    engine::Scene* scene = nullptr;
    Boss* boss = nullptr;
    engine::RigidBody* firstBrick = nullptr;

    void Frame() { runtime->Frame(kFrame); }
    bool Crashed() const { return !firstBrick->IsKinematic() && boss->ragdoll->isRagdollEnabled; }
};

// Loads the finish area, launches the boss and flies it up to the frame before it reaches the wall.
Finale Prepare(engine::Runtime& runtime) {
    Finale f;
    f.runtime = &runtime;
    f.scene = &runtime.Scenes().LoadSceneFromTextNow(kScene, "finale.json");
    f.boss = engine::SceneObject::Find("Boss")->GetComponent<Boss>();
    Wall* wall = engine::SceneObject::Find("Wall")->GetComponent<Wall>();
    f.firstBrick = wall->bricks.front().Get();
    for (int i = 0; i < 3; ++i) f.Frame();
    f.boss->Dead();
    // Up to the frame before the main collider reaches the wall's trigger: the wall hears of it
    // in the first physics step after that move.
    const engine::Collider& body = *f.boss->mainCollider;
    const float wallFace = wall->GetComponent<engine::Collider>()->GetBounds().Min().z;
    float lastStep = 0;
    while (body.GetBounds().Max().z + lastStep < wallFace) {
        const float z = f.boss->GetTransform().Position().z;
        f.Frame();
        lastStep = f.boss->GetTransform().Position().z - z;
    }
    return f;
}

void Unload(Finale& f) {
    auto unload = f.runtime->Scenes().UnloadSceneAsync(*f.scene);
    while (!unload->IsDone()) f.runtime->Frame(kFrame);
}

// One finale second from the frame before the crash; adds the time of each frame to `frameMicros`.
template <class OnFrame>
void RunSecond(Finale& f, OnFrame onFrame) {
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        f.Frame();
        onFrame(frame, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_FinaleHeaviestSecond(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    runtime.GetSystem<engine::PhysicsWorld>();  // reads the layers the rig's bones lie on
    {
        Finale warmUp = Prepare(runtime);
        RunSecond(warmUp, [](int, double) {});
        Unload(warmUp);
    }
    auto allocations = [] { return gAllocationCount.load() + engine::BulletAllocator::SystemAllocations(); };
    double totalMicros = 0, worstMicros = 0, secondWorstSum = 0;
    long long frames = 0, flyingFrames = 0, flyingAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Finale f = Prepare(runtime);
        state.ResumeTiming();
        long long before = 0;
        double secondWorst = 0;
        RunSecond(f, [&](int frame, double micros) {
            // Counted after the fourth frame: the crash has come by then and the bricks and bones
            // are all loose.
            if (frame == kCrashFrames - 1) {
                if (!f.Crashed()) state.SkipWithError("the boss had not reached the wall by the fourth frame");
                before = allocations();
            }
            totalMicros += micros;
            worstMicros = std::max(worstMicros, micros);
            secondWorst = std::max(secondWorst, micros);
        });
        secondWorstSum += secondWorst;
        flyingAllocations += allocations() - before;
        flyingFrames += kFramesPerSecond - kCrashFrames;
        frames += kFramesPerSecond;
        state.PauseTiming();
        Unload(f);  // the level's teardown is not part of the second
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = totalMicros / static_cast<double>(frames);
    state.counters["worst_frame_us"] = worstMicros;
    // The worst frame of each second, averaged: the crash's own cost, where the worst of all
    // seconds also holds whatever else the machine did once.
    state.counters["typical_worst_us"] = secondWorstSum / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame_flying"] =
        static_cast<double>(flyingAllocations) / static_cast<double>(flyingFrames);
}
BENCHMARK(BM_FinaleHeaviestSecond)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
