#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/CharacterController.h"

class GameC;
class PlayerInput;

// Runs the runner along the level once the run has started: every physics step it is pushed
// forward along world +z at a fixed speed, slid along world x by the finger's sideways movement
// since the step before, pressed down at a constant 4 units per second, and its body turned
// (smoothly, along the shortest arc) towards the steering direction: the aim weighs the
// sideways speed the finger asks for against the forward input. The heading only turns the
// body; the displacement never follows it. The run stops for good at the finish (StopMove) and
// for as long as the game is over.
//
// Steering is measured in shares of the screen width, so the same drag moves the runner as far
// on every screen, and each bit of finger movement is made exactly once whatever the frame rate:
// a frame without a physics step leaves its movement to the next step, and a finger lifted in
// such a frame has the rest of its drag made in that frame. The runner moves sideways at most
// MaxSpeedX; what a faster flick asks beyond it follows while the finger stays down and is
// dropped when it lifts. A drag made while the run is off, or while the game's time stands
// still, never moves the runner.
class PlayerMovement : public engine::Component {
public:
    float SideSpeed = 6.0f;        // units sideways per screen width of finger movement
    float ForwardSpeed = 3.0f;     // units per second, times VInput
    float TurnSmoothTime = 0.01f;  // seconds
    float TurnModifier =
        0.2f;  // weight of the finger's sideways speed (per unit per second) against VInput in the heading
    float TurnMaxAngle = 45.0f;  // degrees either side of straight ahead
    float VInput = 1.0f;         // forward input factor
    engine::Ref<engine::CharacterController> characterController;
    static constexpr float MaxSpeedX = 30.0f;  // units per second either side

    ENGINE_FIELDS(PlayerMovement, SideSpeed, ForwardSpeed, TurnSmoothTime, TurnModifier, TurnMaxAngle, VInput,
                  characterController)

    // Ends the run at once (the finish line).
    void StopMove();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    // A runner without its controller or its PlayerInput cannot move: refused when loaded.
    void OnValidate() override;

private:
    void StartRun();
    void Move();
    bool Running() const;
    // The sideways displacement due now, units: the finger's movement since the last call plus
    // what the speed limit held back, at most one physics step at MaxSpeedX.
    float TakeSideways();

    float turnSmoothVelocity = 0.0f;  // degrees per second, carried between steps by the heading smoothing
    float heldBack = 0.0f;            // units of steering the speed limit has not made yet
    float fingerSpeed = 0.0f;         // units per second the finger last asked for sideways, within MaxSpeedX
    bool runStarted = false;
    engine::Ref<PlayerInput> input;
    engine::Ref<GameC> game;  // whose StartRun list this runner joined
};
