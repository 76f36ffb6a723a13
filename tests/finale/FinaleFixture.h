#pragma once
#include <string>

#include "camera/CameraController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "finale/Boss.h"
#include "finale/FinaleController.h"
#include "finale/Wall.h"
#include "game/GameC.h"
#include "player/PlayerFxController.h"
#include "tests/game/GameFixture.h"

// The game's own finish area with the managers the boss talks to. The main scene's finale does
// not drain, so ten taps hold the hit power at 1 and the level power alone sets the total power.
// The level places the finish line at z 0 and the game's runner on the finish point, as it
// stands when its glide ends, with its dragons hidden.
class FinaleFixture : public GameFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        SetContentRoot(ELEMENT_RUN_CONTENT_DIR);
        LoadScene(R"({"objects": [
          {"id": "game", "name": "GameC", "components": [{"type": "GameC"}]},
          {"id": "levels", "name": "LevelsController", "components": [{"type": "LevelsController"}]},
          {"id": "save", "name": "SaveLoadSystem", "components": [{"type": "SaveLoadSystem", "saveDelay": 0}]},
          {"id": "finale", "name": "FinaleController", "components": [
            {"type": "FinaleController", "powerDecreaseSpeed": 0}]},
          {"id": "rig", "name": "CameraRig", "components": [{"type": "CameraController", "cameraFollow": "holder"}]},
          {"id": "holder", "name": "CameraHolder", "parent": "rig", "components": [
            {"type": "CameraFollow", "parentObject": "rig", "smoothSpeed": 8, "offset": [0, 11, -11.5]}]}
        ]})",
                  "main.json");
        LoadScene(R"({"objects": [
          {"id": "finish", "prefab": "prefabs/finish.json"},
          {"id": "runner", "prefab": "prefabs/runner.json", "transform": {"position": [0, 0, 2]}}
        ]})",
                  "level.json");
        Step(3);  // first frames; the game reports the level's start
        boss = FindComponent<Boss>("Boss");
        wall = FindComponent<Wall>("Wall");
        runner = &Find("Runner")->GetTransform();
        game = GameC::Instance();
        wins = losses = wallHits = 0;
        game->OnLevelEnd.Subscribe([this](bool win) { win ? ++wins : ++losses; });
        game->WallHit.Subscribe([this] { ++wallHits; });
    }

    // Opens the finale with `levelPower`, taps the hit power up to 1 when asked (one tap a frame),
    // and shows the dragon as the runner does when its glide ends, unless asked not to.
    void StartFinale(float levelPower, bool tap = true, bool showDragon = true) {
        FinaleController::Instance()->StartFinale(levelPower);
        if (showDragon) runner->Owner().GetComponent<PlayerFxController>()->SpawnDragon(PowerType::Fire);
        for (int i = 0; i < 10 && tap; ++i) {
            engine::Input::System()->PressPointer({200, 300});
            engine::Input::System()->ReleasePointer({200, 300});
            Step(1, kFrame);
        }
    }

    float BossZ() const { return boss->GetTransform().Position().z; }
    CameraFollow& Follow() { return *CameraController::Instance()->cameraFollow; }

    Boss* boss = nullptr;
    Wall* wall = nullptr;
    engine::Transform* runner = nullptr;
    GameC* game = nullptr;
    int wins = 0;
    int losses = 0;
    int wallHits = 0;
};
