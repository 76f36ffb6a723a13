#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The older game's finish manager: it tints the finish platforms along a colour ramp by how far
// down the finish (startPosZ to endPosZ) each one stands, lights a platform with the active ramp
// when asked, and starts the boss's attack. A platform's tint is its second material.
class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> instance;  // the first one created

    engine::Ref<engine::Animator> boros;  // the boss's animator
    engine::Ref<engine::Image> progressB;
    engine::Ref<engine::Image> progressR;
    engine::Ref<engine::Text> textPlayer;
    float addScore = 0.1f;
    bool water = false;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderer;  // the platforms
    engine::Gradient platformGradient;                            // resting tint along the finish
    engine::Gradient colorGradient;                               // active tint along the finish
    float startPosZ = 0.0f;                                       // world z where the ramps begin
    float endPosZ = 0.0f;                                         // world z where they end

    ENGINE_FIELDS(GameManager, boros, progressB, progressR, textPlayer, addScore, water, meshRenderer, platformGradient,
                  colorGradient, startPosZ, endPosZ)
    ENGINE_METHODS(GameManager, BossFight, PlatformColorSwap)

    // The boss's attack animation.
    void BossFight();
    // Lights one platform with the active ramp's colour at its place.
    void PlatformColorSwap(engine::MeshRenderer* _meshRenderer);

    void Awake() override;
    void Start() override;

private:
    // Where the renderer stands between startPosZ (0) and endPosZ (1).
    float RampPosition(const engine::MeshRenderer& renderer) const;
    static void Tint(engine::MeshRenderer& renderer, engine::Color color);
};
