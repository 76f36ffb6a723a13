#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "tests/track/RunnerStandIn.h"
#include "track/Portal.h"

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

class TrackObjectsTest : public RunnerStandInFixture {
protected:
    void Load(const std::string& objects) { LoadScene(R"({"objects": [)" + objects + "]}"); }
    Transform& T(const std::string& name) { return Find(name)->GetTransform(); }
    // Runs until `seconds` of game time have passed since the load.
    void RunUntil(double seconds) {
        while (engine::Time::Now() - loadedAt + 1e-6 < seconds) Step(1, kFrame);
    }
    void LoadAndStart(const std::string& objects) {
        Load(objects);
        loadedAt = engine::Time::Now();
    }
    static float Angle(float actual, float expected) { return std::abs(engine::Mathf::DeltaAngle(expected, actual)); }

    static constexpr float kRunSpeed = 10.0f;  // units per second of the runner stand-in

    double loadedAt = 0;
};

// Obstacle1: the blade spins one turn per rotateTime about world up; the base slides to the
// marker and back only when movable.
TEST_F(TrackObjectsTest, BladeSpinsAlwaysAndSlidesOnlyWhenMovable) {
    for (const bool movable : {true, false}) {
        SCOPED_TRACE(movable ? "movable" : "not movable");
        RestartRuntime();
        LoadAndStart(std::string(R"(
            {"id": "end", "name": "End", "transform": {"position": [3, 0, 10]}},
            {"id": "base", "name": "Base", "transform": {"position": [-3, 0, 10]},
             "components": [{"type": "Obstacle1", "movable": )") +
                     (movable ? "true" : "false") + R"(,
               "rotationTransform": "blade", "rotateTime": 1, "endPoint": "end", "moveTime": 2}]},
            {"id": "blade", "name": "Blade", "parent": "base", "transform": {"position": [0, 1, 0]}})");
        RunUntil(0.3);
        EXPECT_LT(Angle(T("Blade").EulerAngles().y, 108), 0.01f);
        RunUntil(1.0);
        EXPECT_NEAR(T("Base").Position().x, movable ? 0.0f : -3.0f, 1e-3f);  // linear: half way at 1 s
        RunUntil(1.7);
        EXPECT_LT(Angle(T("Blade").EulerAngles().y, 252), 0.01f);  // still turning after the first turn
        EXPECT_NEAR(T("Blade").EulerAngles().x, 0.0f, 1e-3f);
        RunUntil(2.0);
        EXPECT_NEAR(T("Base").Position().x, movable ? 3.0f : -3.0f, 1e-3f);
        RunUntil(4.0);
        EXPECT_NEAR(T("Base").Position().x, -3.0f, 1e-3f);
        EXPECT_EQ(T("Base").Position().z, 10.0f);
    }
}

// Obstacle2: a movable pendulum tilts to +maxAngle at once and swings through the rest pose to
// -maxAngle and back; one that is not movable keeps the pose the scene gave it.
TEST_F(TrackObjectsTest, PendulumSwingsOnlyWhenMovable) {
    struct Sample {
        double at;
        float angle;  // local z, degrees
    };
    struct Case {
        const char* name;
        bool movable;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {"movable", true, {{0.02, 45 - 90 * 0.02f}, {0.5, 0}, {1.0, -45}, {1.5, 0}, {2.0, 45}}},
        {"not movable", false, {{0.02, 10}, {0.5, 10}, {1.0, 10}, {2.0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartRuntime();
        LoadAndStart(std::string(R"(
            {"id": "frame", "name": "Frame", "components": [{"type": "Obstacle2", "movable": )") +
                     (c.movable ? "true" : "false") + R"(,
               "rotationTransform": "arm", "maxAngle": 45, "animationTime": 1}]},
            {"id": "arm", "name": "Arm", "parent": "frame", "transform": {"rotation": [0, 0, 10]}})");
        for (const Sample& s : c.samples) {
            RunUntil(s.at);
            SCOPED_TRACE(s.at);
            EXPECT_LT(Angle(T("Arm").LocalEulerAngles().z, s.angle), 0.01f);
            EXPECT_NEAR(T("Arm").LocalEulerAngles().x, 0.0f, 1e-3f);
            EXPECT_NEAR(T("Arm").LocalEulerAngles().y, 0.0f, 1e-3f);
        }
    }
}

// ObstacleSaw: a 2 s travel reaches the far end at 2 s and is back at 4 s, slowing to almost
// nothing at both ends; the blade spins about its own forward axis meanwhile.
TEST_F(TrackObjectsTest, SawTravelsThereAndBackEasingAtBothEnds) {
    LoadAndStart(R"(
        {"id": "end", "name": "End", "transform": {"position": [3, 0.5, 20]}},
        {"id": "saw", "name": "Saw", "components": [{"type": "ObstacleSaw", "rotateTransform": "blade",
           "rotateTime": 0.5, "moveTransform": "carrier", "endPosition": "end", "moveTime": 2}]},
        {"id": "carrier", "name": "Carrier", "parent": "saw", "transform": {"position": [-3, 0.5, 20]}},
        {"id": "blade", "name": "Blade", "parent": "carrier"})");
    auto x = [&] { return T("Carrier").Position().x; };
    auto stepDistance = [&] {
        const float before = x();
        Step(1, kFrame);
        return std::abs(x() - before);
    };
    RunUntil(0.12);
    EXPECT_LT(Angle(T("Blade").LocalEulerAngles().z, 86.4f), 0.01f);
    RunUntil(1.0);
    const float middle = stepDistance();
    RunUntil(2.0);
    EXPECT_NEAR(x(), 3.0f, 1e-4f);
    const float farEnd = stepDistance();
    RunUntil(4.0);
    EXPECT_NEAR(x(), -3.0f, 1e-4f);
    const float nearEnd = stepDistance();
    EXPECT_GT(middle, 0.1f);  // about 0.18 units per step at full speed
    EXPECT_LT(farEnd, middle * 0.01f);
    EXPECT_LT(nearEnd, middle * 0.01f);
    EXPECT_EQ(T("Carrier").Position().y, 0.5f);
    EXPECT_EQ(T("Carrier").Position().z, 20.0f);
}

// The end marker is read once, when the motion starts: moving it later changes nothing.
TEST_F(TrackObjectsTest, MovingTheEndMarkerAfterTheStartChangesNothing) {
    struct Case {
        const char* name;
        const char* objects;
        const char* moved;
    };
    const Case cases[] = {
        {"sliding blade", R"(
            {"id": "end", "name": "End", "transform": {"position": [3, 0, 0]}},
            {"id": "base", "name": "Moved", "components": [{"type": "Obstacle1", "rotationTransform": "base",
               "rotateTime": 1, "endPoint": "end", "moveTime": 2}]})",
         "Moved"},
        {"travelling saw", R"(
            {"id": "end", "name": "End", "transform": {"position": [3, 0, 0]}},
            {"id": "saw", "name": "Saw", "components": [{"type": "ObstacleSaw", "rotateTransform": "carrier",
               "rotateTime": 1, "moveTransform": "carrier", "endPosition": "end", "moveTime": 2}]},
            {"id": "carrier", "name": "Moved", "parent": "saw"})",
         "Moved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartRuntime();
        LoadAndStart(c.objects);
        RunUntil(0.5);
        T("End").SetPosition({-20, 5, 9});
        RunUntil(2.0);
        EXPECT_NEAR(T(c.moved).Position().x, 3.0f, 1e-3f);
        EXPECT_NEAR(T(c.moved).Position().y, 0.0f, 1e-3f);
        EXPECT_NEAR(T(c.moved).Position().z, 0.0f, 1e-3f);
    }
}

// ObjectRotateControl: without a loop it turns once by the set amount and stops; looped, each
// loop replays the same turn from where the first started.
TEST_F(TrackObjectsTest, RotateControlTurnsOnceUnlessLooped) {
    struct Case {
        bool loop;
        float yAt1_2;  // degrees
        float yAt2_5;
    };
    for (const Case c : {Case{false, 120, 120}, Case{true, 32, 65}}) {
        SCOPED_TRACE(c.loop ? "looped" : "once");
        RestartRuntime();
        LoadAndStart(std::string(R"({"id": "sign", "name": "Sign", "transform": {"rotation": [0, 10, 0]},
            "components": [{"type": "ObjectRotateControl", "_isLoop": )") +
                     (c.loop ? "true" : "false") + R"(, "_rotateValue": [0, 110, 0], "_rotateSpeed": 1}]})");
        RunUntil(0.5);
        EXPECT_LT(Angle(T("Sign").EulerAngles().y, 65), 0.05f);  // linear by default
        RunUntil(1.2);
        EXPECT_LT(Angle(T("Sign").EulerAngles().y, c.yAt1_2), 0.05f);
        RunUntil(2.5);
        EXPECT_LT(Angle(T("Sign").EulerAngles().y, c.yAt2_5), 0.05f);
    }
}

// A pickup hides only when the collider touching it carries its playerTag.
TEST_F(TrackObjectsTest, PickupHidesOnlyForThePlayerTag) {
    struct Case {
        const char* name;
        const char* bodyTag;
        const char* playerTag;
        bool hidden;
    };
    const Case cases[] = {
        {"untagged collider", "Untagged", "Player", false},
        {"ragdoll bone", "Ragdoll", "Player", false},
        {"the runner", "Player", "Player", true},
        {"the runner, pickup waiting for another tag", "Player", "Runner", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartRuntime();
        Load(std::string(R"({"id": "gem", "name": "Gem", "tag": "Fire", "transform": {"position": [0, 1, 5]},
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.8, 0.8, 0.8]},
                           {"type": "Powerup", "playerTag": ")") +
             c.playerTag + R"("}]})");
        engine::Ref<SceneObject> gem = Find("Gem");
        ContactProbe* body = AddRunnerStandIn(c.bodyTag, {0, 1, 0});
        RunAlong(*body, 8, kRunSpeed);
        EXPECT_EQ(body->tags, std::vector<std::string>{"Fire"});  // the contact itself happened
        EXPECT_EQ(gem->ActiveSelf(), !c.hidden);
    }
}

// A Fire and a Water gate listing each other: passing Fire shrinks it to nothing within 0.2 s
// and disables Water; a later pass through Water still reaches the runner as a Water portal,
// but Water keeps its size.
TEST_F(TrackObjectsTest, PassingOneGateOfAPairShrinksItAndDisablesTheOther) {
    Load(R"(
        {"id": "fire", "name": "Fire Gate", "tag": "PortalFire", "transform": {"position": [-2, 2, 5]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3.5, 4, 0.2]},
                        {"type": "Portal", "scaleTransform": "fireSurface", "disablePortals": ["water"]}]},
        {"id": "fireSurface", "name": "Fire Surface", "parent": "fire"},
        {"id": "water", "name": "Water Gate", "tag": "PortalWater", "transform": {"position": [2, 2, 5]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3.5, 4, 0.2]},
                        {"type": "Portal", "scaleTransform": "waterSurface", "disablePortals": ["fire"]}]},
        {"id": "waterSurface", "name": "Water Surface", "parent": "water"})");
    Portal* fire = FindComponent<Portal>("Fire Gate");
    Portal* water = FindComponent<Portal>("Water Gate");
    Transform& fireSurface = T("Fire Surface");
    Transform& waterSurface = T("Water Surface");

    RunAlong(*AddRunnerStandIn("Untagged", {-2, 1, 0}), 8, kRunSpeed);
    EXPECT_EQ(fireSurface.LocalScale(), Vector3::One());
    EXPECT_FALSE(water->Disabled());

    ContactProbe* runner = AddRunnerStandIn("Player", {-2, 1, 0});
    int framesShrinking = 0;
    while (runner->GetTransform().Position().z < 8) {
        runner->GetTransform().Translate({0, 0, kRunSpeed * kFrame}, false);
        Step(1, kFrame);
        if (fireSurface.LocalScale().x < 1) break;
    }
    ASSERT_LT(fireSurface.LocalScale().x, 1.0f);
    EXPECT_EQ(runner->tags, std::vector<std::string>{"PortalFire"});
    EXPECT_TRUE(water->Disabled());
    EXPECT_FALSE(fire->Disabled());
    for (; fireSurface.LocalScale().x > 0 && framesShrinking < 20; ++framesShrinking) Step(1, kFrame);
    EXPECT_EQ(framesShrinking, 9);  // 0.2 s from the contact frame: out-quad ends at exactly zero
    EXPECT_EQ(fireSurface.LocalScale(), Vector3::Zero());

    ContactProbe* second = AddRunnerStandIn("Player", {2, 1, 0});
    RunAlong(*second, 8, kRunSpeed);
    EXPECT_EQ(second->tags, std::vector<std::string>{"PortalWater"});
    StepSeconds(0.5f, kFrame);
    EXPECT_EQ(waterSurface.LocalScale(), Vector3::One());
    EXPECT_TRUE(water->Disabled());
}

}  // namespace
