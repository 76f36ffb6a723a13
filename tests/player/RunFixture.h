#pragma once
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/GameC.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "tests/support/HeadlessFixture.h"

// A runner on a wide ground beside the game-flow managers, driven by injected pointer input on
// a 450 x 800 screen. Frames last one physics step (0.02 s), so every frame runs exactly one
// movement step, which makes the finger's movement of that frame.
class RunFixture : public testing_support::HeadlessFixture {
protected:
    static constexpr float kStep = 0.02f;

    ~RunFixture() override { engine::Screen::SetSize(450, 800); }

    // `movement` is extra PlayerMovement fields ("\"VInput\": 0"); the runner's feet start
    // `height` above the ground.
    void LoadRunner(const std::string& movement = "", float height = 0.0f) {
        LoadScene(R"({"objects": [
            {"id": "game", "name": "GameC", "components": [{"type": "GameC"}]},
            {"id": "save", "name": "Save", "components": [{"type": "SaveLoadSystem", "saveDelay": 0}]},
            {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0]},
             "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
            {"id": "runner", "name": "Runner", "transform": {"position": [0, )" +
                  std::to_string(height) + R"(, 0]}, "components": [
              {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
              {"type": "PlayerInput"},
              {"type": "PlayerMovement", "characterController": "runner")" +
                  (movement.empty() ? "" : ", " + movement) + R"(}]}]})");
        Step(3, kStep);  // first frames and the game's start-up step
        runner = &Find("Runner")->GetTransform();
        movement_ = runner->Owner().GetComponent<PlayerMovement>();
    }

    void StartRun() { GameC::Instance()->StartRun.Raise(); }

    // Presses the pointer, then moves it by dx pixels in each of `frames` frames.
    void Press(engine::Vector2 at = {200, 400}) {
        pointer = at;
        engine::Input::System()->PressPointer(pointer);
        Step(1, kStep);
    }
    void Drag(float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            pointer.x += dx;
            engine::Input::System()->MovePointer(pointer);
            Step(1, kStep);
        }
    }
    void Release() {
        engine::Input::System()->ReleasePointer(pointer);
        Step(1, kStep);
    }

    engine::Vector3 Position() const { return runner->Position(); }
    // The body's heading in degrees, negative to the left.
    float Heading() const { return engine::Mathf::DeltaAngle(0.0f, runner->EulerAngles().y); }

    engine::Transform* runner = nullptr;
    PlayerMovement* movement_ = nullptr;
    engine::Vector2 pointer;
};
