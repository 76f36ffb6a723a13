/*
 * Carries the boss from the dragon's strike to the win. A trigger contact starts the flight, and
 * the game's WallHit event, raised by the wall, ends it. The flight runs as a tween, while the
 * camera change and the win each wait in a routine of their own. The game found in Start is kept,
 * because the unsubscribe and the level's end both need it.
 */
#include "finale/Boss.h"

#include "camera/CameraController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "finale/FinaleController.h"
#include "finale/FinishMain.h"
#include "game/GameC.h"
#include "game/WinCoins.h"
#include "player/RagdollHandler.h"

namespace {
constexpr float kCameraHandOverSeconds = 0.05f;
}

void Boss::Start() {
    if (windLines) windLines->Stop();
    game = GameC::Instance();
    if (game) game->WallHit.Subscribe(this, &Boss::WallHit);
}

void Boss::OnDestroy() {
    if (game) game->WallHit.Unsubscribe(this, &Boss::WallHit);
}

void Boss::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().CompareTag("Dragon")) Dead();
}

void Boss::Dead() {
    if (anim) anim->Play("Base Layer.Floating");
    const FinaleController* finale = FinaleController::Instance();
    const float power = finale ? finale->TotalPower() : 0.0f;
    // Length and time share one power. With the default fields, power 0.5 gives 291 units in 2.5
    // seconds; without a finale the power is 0, giving 88 units in 1 second.
    const float flyLength = engine::Mathf::Lerp(minFlyLength, maxFlyLength, power);
    const float flyTime = engine::Mathf::Lerp(minFlyTime, maxFlyTime, power);
    engine::Transform& t = GetTransform();
    const engine::Vector3 from = t.Position();
    engine::Tweens::Move(t, {from.x, from.y, from.z + flyLength}, flyTime);
    StartRoutine(CameraHandOver());
}

engine::Routine Boss::CameraHandOver() {
    co_await engine::WaitForSeconds{kCameraHandOverSeconds};
    if (windLines) windLines->Play();
    if (CameraController* camera = CameraController::Instance()) {
        camera->SetCameraTarget(&GetTransform());
        camera->SetCameraOffset(cameraOffset);
    }
}

void Boss::WallHit() {
    // The animator goes off before the ragdoll comes on, so that it no longer poses the bones.
    if (anim) anim->SetEnabled(false);
    if (mainCollider) mainCollider->SetEnabled(false);
    if (ragdoll) ragdoll->EnableRagDoll(true);
    StartRoutine(WinAfterDelay());
}

engine::Routine Boss::WinAfterDelay() {
    co_await engine::WaitForSeconds{winDelay};
    AwardCoins();
    if (game) game->LevelEnd(true);
}

// Just before the win is announced, so the write that records the win carries the coins.
void Boss::AwardCoins() {
    WinCoins* coins = WinCoins::Instance();
    if (coins && finishTrack) coins->Award(finishTrack->baseCoins, finishTrack->MultiplierAt(RestZ()));
}

float Boss::RestZ() const {
    // The bones can come to rest away from this object's origin, so the ragdoll's root is
    // preferred for choosing the paying segment.
    const engine::Transform* body = ragdoll ? ragdoll->GetRoot() : nullptr;
    return (body ? *body : GetTransform()).Position().z;
}
