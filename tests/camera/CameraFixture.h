#pragma once
#include <string>

#include "camera/CameraController.h"
#include "camera/CameraFollow.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/GameC.h"
#include "tests/support/HeadlessFixture.h"

// A content folder of its own: the game-flow managers, a camera rig (Rig -> Holder with the
// follow -> Camera with the effects and a two-layer confetti) and a Target object in the main
// scene, and two empty level scenes. Frames last one physics step (0.02 s) unless a test says so.
class CameraFixture : public testing_support::HeadlessFixture {
protected:
    static constexpr float kStep = 0.02f;

    // `follow` and `shake` are extra fields of the CameraFollow and CameraShake components.
    void Launch(const std::string& follow = "", const std::string& shake = "") {
        content.Write("build.json", R"({"scenes": ["scenes/main.json", "scenes/level1.json", "scenes/level2.json"]})");
        content.Write("scenes/level1.json", R"({"objects": [{"id": "l", "name": "Level 1"}]})");
        content.Write("scenes/level2.json", R"({"objects": [{"id": "l", "name": "Level 2"}]})");
        content.Write("scenes/main.json", MainScene(follow, shake));
        SetContentRoot(content.Path());
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
    }

    static std::string MainScene(const std::string& follow, const std::string& shake) {
        const std::string burst = R"("playOnAwake": false, "rateOverTime": 20, "bursts": [{"time": 0, "count": 30}])";
        return R"({"objects": [
            {"id": "game", "name": "GameC", "components": [{"type": "GameC"}]},
            {"id": "levels", "name": "Levels", "components": [{"type": "SceneLevelsProvider"}, {"type": "LevelsController"}]},
            {"id": "save", "name": "Save", "components": [{"type": "SaveLoadSystem"}]},
            {"id": "rig", "name": "Rig", "transform": {"position": [0.5, 0, -2], "rotation": [0, 10, 0]},
             "components": [{"type": "CameraController", "cameraFollow": "holder", "cameraShake": "cam", "cameraFx": "cam"}]},
            {"id": "holder", "name": "Holder", "parent": "rig", "transform": {"rotation": [30, 0, 0]},
             "components": [{"type": "CameraFollow", "parentObject": "rig")" +
               (follow.empty() ? "" : ", " + follow) + R"(}]},
            {"id": "cam", "name": "Camera", "parent": "holder", "tag": "MainCamera", "components": [
              {"type": "Camera"}, {"type": "CameraShake")" +
               (shake.empty() ? "" : ", " + shake) + R"(}, {"type": "CameraFx", "confettiFx": "confetti"}]},
            {"id": "confetti", "name": "Confetti", "parent": "cam", "transform": {"position": [0, 0, 8]},
             "components": [{"type": "ParticleSystem", )" +
               burst + R"(}]},
            {"id": "sparkle", "name": "Sparkle", "parent": "confetti",
             "components": [{"type": "ParticleSystem", )" +
               burst + R"(}]},
            {"id": "target", "name": "Target"}
        ]})";
    }

    // Steps until GameC announces a loaded level (start-up or a load asked for by the test).
    void RunUntilLevelLoaded() {
        bool loaded = false;
        const auto token = GameC::Instance()->OnLevelLoaded.Subscribe([&](int) { loaded = true; });
        for (int i = 0; i < 30 && !loaded; ++i) Step(1, kStep);
        GameC::Instance()->OnLevelLoaded.Unsubscribe(token);
        ASSERT_TRUE(loaded) << "no level was loaded";
    }

    void StepPhysics(int steps = 1) { Step(steps, kStep); }

    CameraController& Controller() { return *CameraController::Instance(); }
    CameraFollow& Follow() { return *FindComponent<CameraFollow>("Holder"); }
    engine::Transform& Rig() { return Find("Rig")->GetTransform(); }
    engine::Transform& Holder() { return Find("Holder")->GetTransform(); }
    engine::Transform& Target() { return Find("Target")->GetTransform(); }

    testing_support::TempDir content;
};

// Vectors and rotations compared within a small tolerance, with a readable failure.
inline testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    if ((actual - expected).Magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
inline testing::AssertionResult Near(engine::Quaternion actual, engine::Quaternion expected) {
    if (engine::Quaternion::Angle(actual, expected) <= 0.05f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ by " << engine::Quaternion::Angle(actual, expected)
                                       << " degrees";
}
