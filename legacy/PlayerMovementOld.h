#pragma once
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

// The older game's runner: a rigid body that runs forward at forwardSpeed while isRun holds and
// is steered with the horizontal axis (keys, or a finger held on either half of the screen),
// turning its heading towards where it goes. It is pulled down harder than gravity alone, stops
// at the finish line, and falls as a ragdoll when it dies.
class PlayerMovementOld : public engine::Component {
public:
    static inline engine::Ref<PlayerMovementOld> instance;  // the first one created

    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Animator> anim;    // its object also holds the ragdoll
    engine::Ref<engine::SceneObject> bar;  // hidden at the finish and on death
    engine::Ref<engine::SceneObject> fadeIn;
    float sideSpeed = 6.0f;        // units per second at full input
    float forwardSpeed = 3.0f;     // units per second
    float turnSmoothTime = 0.01f;  // seconds
    float vInput = 1.0f;           // forward input while running

private:
    float turnSmoothVelocity = 0.0f;  // state of the heading's smoothing, degrees per second

public:
    bool isRun = false;  // the runner moves while true

    ENGINE_FIELDS(PlayerMovementOld, rb, anim, bar, fadeIn, sideSpeed, forwardSpeed, turnSmoothTime, vInput, isRun)
    ENGINE_METHODS(PlayerMovementOld, Dead, Win)

    // Ragdoll death: the animation stops and the body falls.
    void Dead();

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Extra downward speed added every physics step, on top of gravity (units per second).
    static constexpr float kExtraFall = 4.0f;

    void Steer(float forwardInput);
    // Shows the level-complete panel half a second later.
    void Win();
    engine::Routine WinAfterDelay();
};
