/*
 * Writes colour and emission into the first material of each listed part, skipping unset ones.
 */
#include "player/DragonColors.h"

#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_COMPONENT(DragonColors);

namespace {
constexpr float kGlowEmission = 0.35f;  // share of the glow colour a glowing part emits
}

void DragonColors::Awake() {
    for (const auto& part : body)
        if (part) part->GetMaterial(0).SetColor(color);
    // Each channel is scaled alike: a glow red of 0.8 emits 0.28.
    const engine::Color emission(glow.r * kGlowEmission, glow.g * kGlowEmission, glow.b * kGlowEmission);
    for (const auto& part : glowing) {
        if (!part) continue;
        part->GetMaterial(0).SetColor(glow);
        part->GetMaterial(0).SetEmission(emission);
    }
}
