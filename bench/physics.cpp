// A level-sized physics world: 400 static trigger colliders along a 600-unit track, a character
// controller running up and down it, 150 bricks of which 60 are simulated and a kinematic boss
// flying along the track. The argument is how often (in steps) the simulated bricks are blown
// apart again; 0 blows them up once, so the measured steps are steady running play.
// BM_ControllerMove times one Move of the runner's capsule on open ground, pressed sideways into
// a rail 0.5 high, and running across 0.2-high steps it climbs.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using engine::Vector3;

// Runs the character along the track and back, pressed to the ground, as the player does.
class Runner : public engine::Component {
public:
    engine::CharacterController* controller = nullptr;
    float speed = 10.0f;
    void FixedUpdate() override {
        const float z = GetTransform().Position().z;
        if (z > 590.0f) speed = -10.0f;
        if (z < 5.0f) speed = 10.0f;
        const float s = engine::Time::FixedDeltaTime();
        controller->Move({0.0f, -4.0f * s, speed * s});
    }
};

engine::SceneObject* Object(const std::string& name, Vector3 position) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    return o;
}

engine::BoxCollider* Box(engine::SceneObject* o, Vector3 size, bool trigger) {
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
}

struct Level {
    std::vector<engine::RigidBody*> simulated;
    engine::SceneObject* boss = nullptr;
};

Level Build() {
    Level level;
    Box(Object("Ground", {0, -0.5f, 300}), {10, 1, 620}, false);
    for (int i = 0; i < 400; ++i) {
        const float x = static_cast<float>(i % 5) - 2.0f;
        Box(Object("Pickup", {x, 1.0f, 2.0f + i * 1.5f}), {0.8f, 0.8f, 0.8f}, true);
    }
    engine::SceneObject* player = Object("Player", {0, 1.01f, 5});
    auto* runner = player->AddComponent<Runner>();
    runner->controller = player->AddComponent<engine::CharacterController>();
    // 150 bricks in two walls: 90 kinematic ones still standing, 60 simulated ones.
    for (int i = 0; i < 150; ++i) {
        const bool simulated = i < 60;
        const int column = (simulated ? i : i - 60) % 6, row = (simulated ? i : i - 60) / 6;
        const Vector3 p{static_cast<float>(column) * 0.55f - 1.4f, 0.25f + row * 0.52f, simulated ? 520.0f : 560.0f};
        engine::SceneObject* brick = Object("Brick", p);
        auto* body = brick->AddComponent<engine::RigidBody>();
        Box(brick, {0.5f, 0.5f, 0.5f}, false);
        Box(brick, {0.55f, 0.55f, 0.55f}, true);
        body->SetKinematic(!simulated);
        if (simulated) level.simulated.push_back(body);
    }
    level.boss = Object("Boss", {0, 2, 0});
    level.boss->AddComponent<engine::RigidBody>()->SetKinematic(true);
    Box(level.boss, {1, 1, 1}, true);
    return level;
}

void BlowUp(Level& level) {
    for (engine::RigidBody* b : level.simulated)
        b->AddExplosionForce(10, {0, 0.5f, 519}, 4, 0, engine::ForceMode::Impulse);
}

void BM_LevelPhysicsStep(benchmark::State& state) {
    engine::Runtime runtime;
    runtime.Scenes().LoadSceneFromTextNow(R"({"objects": []})", "level.json");
    Level level = Build();
    const float step = engine::Time::FixedDeltaTime();
    engine::PhysicsWorld& world = runtime.GetSystem<engine::PhysicsWorld>();
    const long long blowInterval = state.range(0);
    long long steps = 0;
    auto frame = [&] {
        if (steps == 0 || (blowInterval > 0 && steps % blowInterval == 0)) BlowUp(level);
        level.boss->GetTransform().SetPosition({0, 2, static_cast<float>(steps % 3000) * 0.2f});
        runtime.Frame(step);  // one physics step per frame
        ++steps;
    };
    for (int i = 0; i < 1000; ++i) frame();  // warm-up: pools and pair caches reach their size
    // Ours through operator new, Bullet's through its pool's trips to the system allocator.
    auto allocations = [] { return gAllocationCount.load() + engine::BulletAllocator::SystemAllocations(); };
    const long long before = allocations();
    const long long stepsBefore = steps;
    for (auto _ : state) frame();
    const double measured = static_cast<double>(steps - stepsBefore);
    state.counters["allocs_per_step"] = static_cast<double>(allocations() - before) / measured;
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
}
BENCHMARK(BM_LevelPhysicsStep)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(3.0);

enum class Ground { Open, AlongRail, OverSteps };

void BM_ControllerMove(benchmark::State& state) {
    const auto ground = static_cast<Ground>(state.range(0));
    engine::Runtime runtime;
    runtime.Scenes().LoadSceneFromTextNow(R"({"objects": []})", "level.json");
    Box(Object("Ground", {0, -0.5f, 50}), {10, 1, 120}, false);
    for (int i = 0; i < 12; ++i) Box(Object("Rail", {1.15f, 0.25f, -5.0f + 10.0f * i}), {0.3f, 0.5f, 10}, false);
    // Steps 0.2 high, 1 unit deep, every 2 units along the lane left of the rail.
    for (int i = 0; i < 50; ++i) Box(Object("Step", {-2, 0.1f, 1.0f + 2.0f * i}), {2, 0.2f, 1}, false);
    engine::SceneObject* player = Object("Player", {ground == Ground::OverSteps ? -2.0f : 0.0f, 0.0f, 0});
    auto* controller = player->AddComponent<engine::CharacterController>();
    controller->SetCenter({0, 0.9f, 0});
    controller->SetRadius(0.35f);
    controller->SetHeight(1.8f);
    runtime.Frame(engine::Time::FixedDeltaTime());
    const float s = engine::Time::FixedDeltaTime();
    const Vector3 move{ground == Ground::AlongRail ? 10.0f * s : 0.0f, -4.0f * s, 12.0f * s};
    engine::Transform& t = player->GetTransform();
    const float startX = t.Position().x;
    const long long before = gAllocationCount.load() + engine::BulletAllocator::SystemAllocations();
    long long moves = 0;
    for (auto _ : state) {
        controller->Move(move);
        if (t.Position().z > 95.0f) t.SetPosition({startX, 0, 0});
        ++moves;
    }
    state.counters["allocs_per_move"] =
        static_cast<double>(gAllocationCount.load() + engine::BulletAllocator::SystemAllocations() - before) /
        static_cast<double>(moves);
    state.counters["x"] = t.Position().x;
}
BENCHMARK(BM_ControllerMove)
    ->ArgName("ground")
    ->Arg(static_cast<int>(Ground::Open))
    ->Arg(static_cast<int>(Ground::AlongRail))
    ->Arg(static_cast<int>(Ground::OverSteps))
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
