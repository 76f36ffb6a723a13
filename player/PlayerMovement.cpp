/*
 * Moves the runner in physics steps between the game's StartRun signal and StopMove. Start joins
 * the signal's list, the signal sets runStarted, and FixedUpdate then calls Move, which reads the
 * pointer movement from PlayerInput and uses it twice: for the body's yaw and for the sideways
 * speed. OnDestroy leaves the list again.
 */
#include "player/PlayerMovement.h"

#include <cmath>

#include "engine/assets/ContentError.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/GameC.h"
#include "player/PlayerInput.h"

ENGINE_REGISTER_COMPONENT(PlayerMovement);

void PlayerMovement::Awake() { input = Owner().GetComponent<PlayerInput>(); }

void PlayerMovement::OnValidate() {
    if (!characterController) throw engine::InvalidFieldError("PlayerMovement.characterController", "is not set");
    if (!Owner().GetComponent<PlayerInput>()) throw engine::InvalidFieldError("PlayerMovement.components", "the object has no PlayerInput");
}

void PlayerMovement::Start() {
    game = GameC::Instance();
    if (game) game->StartRun.Subscribe(this, &PlayerMovement::StartRun);
}

void PlayerMovement::OnDestroy() {
    if (game) game->StartRun.Unsubscribe(this, &PlayerMovement::StartRun);
}

void PlayerMovement::StartRun() { runStarted = true; }

void PlayerMovement::StopMove() { runStarted = false; }

void PlayerMovement::FixedUpdate() { Move(); }

void PlayerMovement::Move() {
    if (!runStarted) return;
    GameC* gameC = GameC::Instance();
    if (!gameC || gameC->GameOver()) return;
    if (!input || !characterController) return;  // set-up errors, refused when the scene loads
    const float dx = input->MouseDelta().x;
    const float step = engine::Time::FixedDeltaTime();

    const engine::Vector3 aim = engine::Vector3(dx * TurnModifier, 0.0f, VInput).Normalized();
    // atan2(x, z) measures the angle from +z, so 0 is straight ahead. With the default fields 3
    // pixels give an aim of (0.6, 1), about 31 degrees, while 10 pixels give about 63 and are held
    // to 45.
    const float heading = engine::Mathf::Clamp(std::atan2(aim.x, aim.z) * engine::Mathf::Rad2Deg, -TurnMaxAngle, TurnMaxAngle);

    engine::Transform& body = GetTransform();
    const float yaw = engine::Mathf::SmoothDampAngle(body.EulerAngles().y, heading, turnSmoothVelocity, TurnSmoothTime,
                                                     engine::Mathf::Infinity, step);
    body.SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));

    // With the default SideSpeed the limit is reached at 5 pixels: 5 * 6 = 30.
    const float vx = engine::Mathf::Clamp(dx * SideSpeed, -MaxSpeedX, MaxSpeedX);
    characterController->Move({vx * step, -4.0f * step, VInput * ForwardSpeed * step});
}
