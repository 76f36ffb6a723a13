#include "player/PlayerMovement.h"

#include <cmath>

#include "engine/assets/ContentError.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/GameC.h"
#include "player/PlayerInput.h"

void PlayerMovement::Awake() { input = Owner().GetComponent<PlayerInput>(); }

void PlayerMovement::OnValidate() {
    if (!characterController) throw engine::InvalidFieldError("PlayerMovement.characterController", "is not set");
    if (!Owner().GetComponent<PlayerInput>())
        throw engine::InvalidFieldError("PlayerMovement.components", "the object has no PlayerInput");
}

void PlayerMovement::Start() {
    game = GameC::Instance();
    if (game) game->StartRun.Subscribe(this, &PlayerMovement::StartRun);
}

void PlayerMovement::OnDestroy() {
    if (game) game->StartRun.Unsubscribe(this, &PlayerMovement::StartRun);
}

void PlayerMovement::StartRun() {
    runStarted = true;
    // The run steers from where the finger is now.
    if (input) input->TakeDrag();
    heldBack = fingerSpeed = 0.0f;
}

void PlayerMovement::StopMove() { runStarted = false; }

bool PlayerMovement::Running() const {
    if (!runStarted) return false;
    const GameC* gameC = GameC::Instance();
    return gameC && !gameC->GameOver();
}

float PlayerMovement::TakeSideways() {
    const PlayerInput::Drag drag = input->TakeDrag();
    heldBack += drag.share * SideSpeed;
    // A step in a frame that another step has already taken the drag of keeps the speed.
    if (drag.seconds > 0.0f)
        fingerSpeed = engine::Mathf::Clamp(drag.share * SideSpeed / drag.seconds, -MaxSpeedX, MaxSpeedX);
    const float limit = MaxSpeedX * engine::Time::FixedDeltaTime();
    const float dx = engine::Mathf::Clamp(heldBack, -limit, limit);
    heldBack = input->Steering() ? heldBack - dx : 0.0f;
    return dx;
}

void PlayerMovement::FixedUpdate() { Move(); }

void PlayerMovement::Update() {
    if (!input || !characterController) return;
    if (engine::Time::DeltaTime() <= 0.0f) {
        // Time stands still (the game is paused): the finger's movement meanwhile is no steering.
        input->TakeDrag();
        heldBack = fingerSpeed = 0.0f;
        return;
    }
    if (input->Steering()) return;
    // The finger lifted in a frame without a physics step: the rest of its drag is made now.
    const float dx = TakeSideways();
    if (dx != 0.0f && Running()) characterController->Move({dx, 0.0f, 0.0f});
}

void PlayerMovement::Move() {
    if (!input || !characterController) return;  // set-up errors, refused when the scene loads
    // Taken on every step, so a drag made while the run is off is never made later.
    const float dx = TakeSideways();
    if (!Running()) {
        heldBack = fingerSpeed = 0.0f;
        return;
    }
    const float step = engine::Time::FixedDeltaTime();

    const engine::Vector3 aim = engine::Vector3(fingerSpeed * TurnModifier, 0.0f, VInput).Normalized();
    const float heading =
        engine::Mathf::Clamp(std::atan2(aim.x, aim.z) * engine::Mathf::Rad2Deg, -TurnMaxAngle, TurnMaxAngle);

    engine::Transform& body = GetTransform();
    const float yaw = engine::Mathf::SmoothDampAngle(body.EulerAngles().y, heading, turnSmoothVelocity, TurnSmoothTime,
                                                     engine::Mathf::Infinity, step);
    body.SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));

    characterController->Move({dx, -4.0f * step, VInput * ForwardSpeed * step});
}
