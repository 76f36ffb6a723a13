#include "legacy/GameManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"

void GameManager::Awake() {
    if (!instance) instance = this;
}

void GameManager::Start() {
    for (const engine::Ref<engine::MeshRenderer>& platform : meshRenderer)
        if (engine::MeshRenderer* r = platform.Get()) Tint(*r, platformGradient.Evaluate(RampPosition(*r)));
}

void GameManager::PlatformColorSwap(engine::MeshRenderer* _meshRenderer) {
    if (_meshRenderer) Tint(*_meshRenderer, colorGradient.Evaluate(RampPosition(*_meshRenderer)));
}

void GameManager::BossFight() {
    if (boros) boros->SetTrigger("Attack");
}

float GameManager::RampPosition(const engine::MeshRenderer& renderer) const {
    // The ramps hold their end colours outside 0..1, so clamping changes nothing; it keeps an
    // empty range (startPosZ == endPosZ) at the ramp's start.
    return engine::Mathf::InverseLerp(startPosZ, endPosZ, renderer.GetTransform().Position().z);
}

// A platform without a second material has no tint to change; that is a content slip, reported
// instead of failing.
void GameManager::Tint(engine::MeshRenderer& renderer, engine::Color color) {
    if (renderer.MaterialCount() < 2) {
        engine::Log::Warning("GameManager: platform '" + renderer.Owner().Name() + "' has no second material to tint",
                             &renderer);
        return;
    }
    renderer.GetMaterial(1).SetColor(color);
}
