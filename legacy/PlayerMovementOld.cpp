/*
 * Steers the runner from the physics step and handles its finish, death and win. While isRun
 * holds, FixedUpdate passes vInput to Steer, which reads the horizontal axis, turns the heading
 * and writes the body's velocity. Entering the finish trigger clears isRun, which ends the
 * steering and, on the next step, the run animation. Win shows the level-complete panel through
 * UiHandler after a short wait.
 */
#include "legacy/PlayerMovementOld.h"

#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "legacy/UiHandler.h"
#include "player/RagdollHandler.h"

void PlayerMovementOld::Awake() {
    if (!instance) instance = this;
}

void PlayerMovementOld::FixedUpdate() {
    if (isRun) Steer(vInput);
    if (anim) anim->SetBool("Run", isRun);
}

void PlayerMovementOld::Steer(float forwardInput) {
    const float h = engine::Input::GetAxisRaw("Horizontal");
    const engine::Vector3 direction = engine::Vector3(h, 0.0f, forwardInput).Normalized();
    // x comes first, so 0 degrees faces +z and positive angles turn towards +x. Input h = 1 with
    // forwardInput = 1 gives atan2(0.707, 0.707), a heading of 45 degrees.
    const float targetAngle = std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
    engine::Transform& self = GetTransform();
    // The smoothing keeps its speed in turnSmoothVelocity between steps, so that field must not be
    // reset or shared while running. The fixed step time is passed because this runs from
    // FixedUpdate.
    const float angle =
        engine::Mathf::SmoothDampAngle(self.EulerAngles().y, targetAngle, turnSmoothVelocity, turnSmoothTime,
                                       std::numeric_limits<float>::infinity(), engine::Time::FixedDeltaTime());
    self.SetRotation(engine::Quaternion::Euler(0.0f, angle, 0.0f));
    // Sideways and forward speed are set afresh, while the vertical speed is read back and lowered
    // by kExtraFall, so a fall builds up: from 0 to -4, then -8, plus gravity.
    if (rb) rb->SetVelocity({h * sideSpeed, rb->Velocity().y - kExtraFall, forwardSpeed * forwardInput});
}

void PlayerMovementOld::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Finish")) return;
    if (bar) bar->SetActive(false);
    forwardSpeed = 0.0f;
    if (rb) rb->SetVelocity({0.0f, 0.0f, 0.0f});
    // Without this the next FixedUpdate would steer again and overwrite the velocity just zeroed.
    isRun = false;
}

void PlayerMovementOld::Dead() {
    if (!anim) return;
    // A running animator would go on posing the bones, so it stops before the ragdoll takes over.
    anim->SetEnabled(false);
    engine::SceneObject& model = anim->Owner();
    if (auto* ragdoll = model.GetComponent<RagdollHandler>()) ragdoll->EnableRagDoll(true);
    if (auto* body = model.GetComponent<engine::RigidBody>()) body->SetKinematic(false);
    if (bar) bar->SetActive(false);
}

void PlayerMovementOld::Win() { StartRoutine(WinAfterDelay()); }

engine::Routine PlayerMovementOld::WinAfterDelay() {
    co_await engine::WaitForSeconds{0.5f};
    UiHandler::ShowLevelComplete();
}
