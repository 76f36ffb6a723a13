// The finale's heaviest second: the content's finish area (135 finish segments, the 8 x 5 brick
// wall with its effects) with a boss flying down the track into the wall, which blows the 40
// bricks apart. Standing in for the boss's ragdoll until it exists: 11 unjointed capsules carried
// kinematic with the boss and set loose at the crash, and a looping speed-line effect on the boss. Each iteration is one such
// second, 60 frames of 1/60 s from the frame of the crash on, run headless (everything but
// rendering). The finish area is loaded anew, untimed, before each and unloaded after it, in one
// runtime, as levels come and go in a session; one unmeasured finale runs first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AllocationCounter.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "finale/Wall.h"

namespace {

using engine::Vector3;

constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerSecond = 60;
constexpr float kBossSpeed = 60;  // units per second, about the flight's pace at low power

const char* kScene = R"({"objects": [
  {"id": "finish", "prefab": "prefabs/finish.json"},
  {"id": "boss", "name": "Boss", "tag": "Boss", "transform": {"position": [0, 2, 12]}, "components": [
    {"type": "RigidBody", "isKinematic": true},
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 3.6, 1.2]},
    {"type": "ParticleSystem", "rateOverTime": 40, "startLifetime": [0.3, 0.6], "startSpeed": [8, 12],
     "startSize": [0.05, 0.12], "shape": "Box", "boxSize": [3, 3, 0.5], "simulationSpace": "World"}]}
]})";

struct Finale {
    engine::Runtime* runtime = nullptr;
    engine::Scene* scene = nullptr;
    engine::SceneObject* boss = nullptr;
    engine::RigidBody* firstBrick = nullptr;
    std::vector<engine::RigidBody*> limbs;  // kinematic, carried with the boss until the crash

    void Frame() {
        const Vector3 step(0, 0, kBossSpeed * kFrame);
        engine::Transform& t = boss->GetTransform();
        t.SetPosition(t.Position() + step);
        for (engine::RigidBody* limb : limbs)
            if (limb->IsKinematic()) limb->GetTransform().SetPosition(limb->GetTransform().Position() + step);
        runtime->Frame(kFrame);
    }
    bool Crashed() const { return !firstBrick->IsKinematic(); }
    // The stand-in ragdoll: 11 limb-sized capsules (1 x 0.5 units), apart as a ragdoll's parts are.
    void AddLimbs() {
        const Vector3 at = boss->GetTransform().Position();
        for (int i = 0; i < 11; ++i) {
            engine::SceneObject* limb = engine::SceneObject::Create("Limb");
            limb->GetTransform().SetPosition(at + Vector3(static_cast<float>(i % 3) * 0.7f - 0.7f, static_cast<float>(i / 3) * 1.1f - 1.5f, 0));
            limb->GetTransform().SetLocalScale(Vector3::One() * 0.5f);
            auto* body = limb->AddComponent<engine::RigidBody>();
            body->SetKinematic(true);
            limb->AddComponent<engine::CapsuleCollider>();
            limbs.push_back(body);
        }
    }
    // Goes limp and is thrown on down the track, as the boss's ragdoll is at the crash.
    void ReleaseLimbs() {
        for (engine::RigidBody* limb : limbs) {
            limb->SetKinematic(false);
            limb->SetVelocity({0, 2, 12});
        }
    }
};

// Loads the finish area and flies the boss up to the frame before it reaches the wall.
Finale Prepare(engine::Runtime& runtime) {
    Finale f;
    f.runtime = &runtime;
    f.scene = &runtime.Scenes().LoadSceneFromTextNow(kScene, "finale.json");
    f.boss = engine::SceneObject::Find("Boss");
    f.firstBrick = engine::SceneObject::Find("Wall")->GetComponent<Wall>()->bricks.front().Get();
    f.AddLimbs();
    while (true) {
        const Vector3 before = f.boss->GetTransform().Position();
        if (before.z + kBossSpeed * kFrame + 1 >= f.firstBrick->Position().z) break;
        f.Frame();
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
        if (frame == 1) f.ReleaseLimbs();
        onFrame(frame, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_FinaleHeaviestSecond(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Runtime runtime(ELEMENT_RUN_CONTENT_DIR);
    {
        Finale warmUp = Prepare(runtime);
        RunSecond(warmUp, [](int, double) {});
        Unload(warmUp);
    }
    auto allocations = [] { return gAllocationCount.load() + engine::BulletAllocator::SystemAllocations(); };
    double totalMicros = 0, worstMicros = 0;
    long long frames = 0, flyingFrames = 0, flyingAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Finale f = Prepare(runtime);
        state.ResumeTiming();
        long long before = 0;
        RunSecond(f, [&](int frame, double micros) {
            // Counted after the third frame: from then on the bricks and limbs are all flying.
            if (frame == 2) before = allocations();
            totalMicros += micros;
            worstMicros = std::max(worstMicros, micros);
        });
        if (!f.Crashed()) state.SkipWithError("the boss never reached the wall");
        flyingAllocations += allocations() - before;
        flyingFrames += kFramesPerSecond - 3;
        frames += kFramesPerSecond;
        state.PauseTiming();
        Unload(f);  // the level's teardown is not part of the second
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = totalMicros / static_cast<double>(frames);
    state.counters["worst_frame_us"] = worstMicros;
    state.counters["allocs_per_frame_flying"] = static_cast<double>(flyingAllocations) / static_cast<double>(flyingFrames);
}
BENCHMARK(BM_FinaleHeaviestSecond)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
