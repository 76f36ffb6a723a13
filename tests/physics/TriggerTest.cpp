#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "tests/physics/PhysicsFixture.h"

using engine::Vector3;

namespace {

enum class Kind { StaticCollider, StaticTrigger, KinematicBody, DynamicBody, Controller };

struct PairCase {
    const char* name;
    Kind a;
    Kind b;
    bool reports;
};

class TriggerTest : public PhysicsFixture {
protected:
    engine::SceneObject* Add(const std::string& name, Kind kind, Vector3 position) {
        engine::SceneObject* o = Make(name, position);
        switch (kind) {
            case Kind::StaticCollider: Box(o, {1, 1, 1}); break;
            case Kind::StaticTrigger: Box(o, {1, 1, 1}, true); break;
            case Kind::KinematicBody:
                Body(o, true);
                Box(o, {1, 1, 1});
                break;
            case Kind::DynamicBody:
                Body(o, false, false);
                Box(o, {1, 1, 1});
                break;
            case Kind::Controller: o->AddComponent<engine::CharacterController>(); break;
        }
        return o;
    }
};

}  // namespace

// One enter per overlap start, to both sides, only when one side is a trigger and one side
// has a body or is a character controller.
TEST_F(TriggerTest, PairKindsReportOnceToBothSides) {
    const PairCase cases[] = {
        {"static trigger, static collider", Kind::StaticTrigger, Kind::StaticCollider, false},
        {"two static triggers", Kind::StaticTrigger, Kind::StaticTrigger, false},
        {"static trigger, kinematic body", Kind::StaticTrigger, Kind::KinematicBody, true},
        {"static trigger, dynamic body", Kind::StaticTrigger, Kind::DynamicBody, true},
        {"pickup, character controller", Kind::StaticTrigger, Kind::Controller, true},
        {"kinematic body, static collider", Kind::KinematicBody, Kind::StaticCollider, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld();
        Add("A", c.a, {0, 0, 0});
        Add("B", c.b, {0.3f, 0.2f, 0});
        StepPhysics(30);
        EXPECT_EQ(Count("A<B"), c.reports ? 1 : 0);
        EXPECT_EQ(Count("B<A"), c.reports ? 1 : 0);
    }
}

TEST_F(TriggerTest, ControllerWalkingIntoPickupReportsToBoth) {
    Ground();
    engine::SceneObject* pickup = Make("Pickup", {0, 1, 3});
    Box(pickup, {1, 1, 1}, true);
    engine::SceneObject* player = Make("Player", {0, 1.01f, 0});
    auto* cc = player->AddComponent<engine::CharacterController>();
    for (int i = 0; i < 60; ++i) {
        cc->Move({0, -4 * 0.02f, 10 * 0.02f});
        StepPhysics();
    }
    EXPECT_GT(player->GetTransform().Position().z, 5.0f);  // passed through: triggers do not block
    EXPECT_EQ(Count("Pickup<Player"), 1);
    EXPECT_EQ(Count("Player<Pickup"), 1);
    EXPECT_EQ(Count("Player<Ground"), 0);
}

TEST_F(TriggerTest, ReenablingInsideTriggerCountsAsNewEnter) {
    engine::SceneObject* trigger = Make("Trigger", {0, 0, 0});
    engine::BoxCollider* box = Box(trigger, {2, 2, 2}, true);
    engine::SceneObject* body = Make("Body", {0, 0, 0});
    Body(body, true);
    Box(body, {0.5f, 0.5f, 0.5f});
    StepPhysics(20);
    EXPECT_EQ(Count("Trigger<Body"), 1);

    trigger->SetActive(false);
    StepPhysics(3);
    trigger->SetActive(true);
    StepPhysics(3);
    EXPECT_EQ(Count("Trigger<Body"), 2);

    box->SetEnabled(false);
    StepPhysics();
    box->SetEnabled(true);
    StepPhysics();
    EXPECT_EQ(Count("Trigger<Body"), 3);
    EXPECT_EQ(Count("Body<Trigger"), 3);
}

// A tween moves a kinematic body 120 units in one second: about 2 units per frame, far more
// than the 0.2-unit trigger it crosses.
TEST_F(TriggerTest, FastKinematicMoveIsSweptThroughThinTrigger) {
    engine::SceneObject* wall = Make("Wall", {0, 0, 0.37f});
    Box(wall, {4, 4, 0.2f}, true);
    engine::SceneObject* boss = Make("Boss", {0, 0, -60});
    Body(boss, true);
    Box(boss, {0.5f, 0.5f, 0.5f});
    const float dt = 1.0f / 60.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        boss->GetTransform().SetPosition({0, 0, -60.0f + 120.0f * frame / 60.0f});
        Step(1, dt);
    }
    Step(2, dt);
    EXPECT_EQ(boss->GetTransform().Position().z, 60.0f);
    EXPECT_EQ(Count("Wall<Boss"), 1);
    EXPECT_EQ(Count("Boss<Wall"), 1);
}

namespace {
// Destroys the other side on contact and then throws.
class Destroyer : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        engine::Destroy(&other.Owner());
        other.Owner().SetActive(false);
        throw std::runtime_error("boom");
    }
};
}  // namespace

TEST_F(TriggerTest, HandlerThatDestroysAndThrowsBreaksNothing) {
    engine::SceneObject* trap = Make("Trap", {0, 0, 0});
    Box(trap, {1, 1, 1}, true);
    trap->AddComponent<Destroyer>();
    engine::SceneObject* first = Make("First", {0, 0, 0});
    Body(first, true);
    Box(first, {0.5f, 0.5f, 0.5f});
    engine::SceneObject* second = Make("Second", {0.1f, 0, 0});
    Body(second, true);
    Box(second, {0.5f, 0.5f, 0.5f});
    StepPhysics(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(Find("First"), nullptr);
    EXPECT_EQ(Find("Second"), nullptr);
    // Both were reported to the trap before being removed; the pair that started with a
    // collider already taken out of the world is not.
    EXPECT_EQ(Count("Trap<First") + Count("Trap<Second"), 2);
}

// Enters of one step arrive in the order the colliders joined the world, run after run.
TEST_F(TriggerTest, DispatchOrderIsRepeatable) {
    std::vector<std::string> runs[2];
    for (auto& run : runs) {
        RestartWorld();
        engine::SceneObject* zone = Make("Zone", {0, 0, 0});
        Box(zone, {4, 4, 4}, true);
        for (const char* name : {"C", "A", "B"}) {
            engine::SceneObject* o = Make(name, {0, 0, 0});
            Body(o, true);
            Box(o, {0.5f, 0.5f, 0.5f});
        }
        StepPhysics();
        run = TriggerLog::Journal();
    }
    const std::vector<std::string> expected{"Zone<C", "C<Zone", "Zone<A", "A<Zone", "Zone<B", "B<Zone"};
    EXPECT_EQ(runs[0], expected);
    EXPECT_EQ(runs[1], expected);
}

// A trigger without a body moved by its transform (a tweened obstacle) is swept too: moving
// or turning past a body between two steps still reports the enter, and moving past other
// static objects reports nothing.
TEST_F(TriggerTest, StaticTriggerMovedByItsTransformIsSweptPastBodies) {
    struct Case {
        const char* name;
        Vector3 from, to;  // positions of the trigger before and after the one-step move
        Vector3 eulerFrom, eulerTo;
        bool reports;
    };
    const Case cases[] = {
        {"jumps across the body", {-30, 0, 0}, {30, 0, 0}, {}, {}, true},
        {"jumps beside the body", {-30, 0, 5}, {30, 0, 5}, {}, {}, false},
        // A long thin arm turning about its centre sweeps over the body at x = 2 when it passes
        // the x axis (a yaw of 180 degrees).
        {"turns over the body", {0, 0, 0}, {0, 0, 0}, {0, 100, 0}, {0, 200, 0}, true},
        {"turns short of the body", {0, 0, 0}, {0, 0, 0}, {0, 100, 0}, {0, 165, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld();
        engine::SceneObject* blade = Make("Blade", c.from, c.eulerFrom);
        Box(blade, {6, 0.5f, 0.2f}, true);
        engine::SceneObject* wall = Make("Wall", {10, 0, 0});
        Box(wall, {1, 1, 1});
        engine::SceneObject* body = Make("Body", {2, 0, 0});
        Body(body, true, false);
        Box(body, {0.4f, 0.4f, 0.4f});
        StepPhysics(2);
        ASSERT_EQ(Count("Blade<Body"), 0);
        blade->GetTransform().SetPosition(c.to);
        blade->GetTransform().SetEulerAngles(c.eulerTo);
        StepPhysics(2);
        EXPECT_EQ(Count("Blade<Body"), c.reports ? 1 : 0);
        EXPECT_EQ(Count("Body<Blade"), c.reports ? 1 : 0);
        EXPECT_EQ(Count("Blade<Wall"), 0);
    }
}
