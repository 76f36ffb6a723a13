#include "finale/Wall.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"

namespace {
constexpr float kLabelShrinkSeconds = 0.5f;
constexpr float kExplosionImpulse = 10;
constexpr float kExplosionRadius = 2;
}  // namespace

// Bricks listed in the scene are kept as listed. Otherwise they are found on waking, when the
// wall and its active children are marked active, so the engine's search skips exactly the
// switched-off children and what lies under them.
void Wall::Awake() {
    if (!bricks.empty()) return;
    std::vector<engine::RigidBody*> found;
    Owner().GetComponentsInChildren(found);
    bricks.assign(found.begin(), found.end());
}

void Wall::Start() {
    finale = FinaleController::Instance();
    if (finale) finale->OnStopFinale.Subscribe(this, &Wall::OnStopFinale);
}

void Wall::OnDestroy() {
    if (finale) finale->OnStopFinale.Unsubscribe(this, &Wall::OnStopFinale);
}

void Wall::OnStopFinale() {
    if (!finale) return;
    engine::Transform& t = GetTransform();
    const engine::Vector3 p = t.LocalPosition();
    // With the default range, a power of 0.5 gives 71 + 0.5 * 406 = 274.
    t.SetLocalPosition({p.x, p.y, engine::Mathf::Lerp(minZ, maxZ, finale->TotalPower())});
}

void Wall::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Boss")) return;
    if (wallFx) wallFx->Play();
    if (textWall) engine::Tweens::Scale(*textWall, 0.0f, kLabelShrinkSeconds).SetEase(engine::Ease::InBack);
    if (GameC* game = GameC::Instance()) game->WallHit.Raise();
    DetachBricks();
}

void Wall::DetachBricks() {
    const engine::Vector3 centre = GetTransform().Position();
    for (const engine::Ref<engine::RigidBody>& brick : bricks) {
        // A brick destroyed since Awake reads as null here and is passed over.
        if (!brick) continue;
        // Kinematic bodies do not react to forces, so this must come before the impulse.
        brick->SetKinematic(false);
        brick->AddExplosionForce(kExplosionImpulse, centre, kExplosionRadius, 0, engine::ForceMode::Impulse);
    }
    if (windLines) windLines->Owner().SetActive(false);
}
