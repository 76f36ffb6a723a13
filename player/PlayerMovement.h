#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/CharacterController.h"

class GameC;
class PlayerInput;

// Runs the runner along the level once the run has started: every physics step it is pushed
// forward along world +z at a fixed speed, slid along world x in proportion to the finger's
// movement during the last frame, pressed down at a constant 4 units per second, and its body
// turned (smoothly, along the shortest arc) towards the steering direction. The heading only
// turns the body; the displacement never follows it. The run stops for good at the finish
// (StopMove) and for as long as the game is over.
class PlayerMovement : public engine::Component {
public:
    float SideSpeed = 6.0f;       // units per second per pixel of finger movement in the last frame
    float ForwardSpeed = 3.0f;    // units per second, times VInput
    float TurnSmoothTime = 0.01f; // seconds
    float TurnModifier = 0.2f;    // weight of the finger movement against VInput in the heading
    float TurnMaxAngle = 45.0f;   // degrees either side of straight ahead
    float VInput = 1.0f;          // forward input factor
    engine::Ref<engine::CharacterController> characterController;
    static constexpr float MaxSpeedX = 30.0f;  // units per second either side

    ENGINE_FIELDS(PlayerMovement, SideSpeed, ForwardSpeed, TurnSmoothTime, TurnModifier, TurnMaxAngle, VInput,
                  characterController)

    // Ends the run at once (the finish line).
    void StopMove();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // A runner without its controller or its PlayerInput cannot move: refused when loaded.
    void OnValidate() override;

private:
    void StartRun();
    void Move();

    float turnSmoothVelocity = 0.0f;  // degrees per second, carried between steps by the heading smoothing
    bool runStarted = false;
    engine::Ref<PlayerInput> input;
    engine::Ref<GameC> game;  // whose StartRun list this runner joined
};
