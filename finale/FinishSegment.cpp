/*
 * Tints one tile of the finish track. Awake finds the renderer, FinishMain hands over both colours
 * through SetColors, and contact with an object tagged Boss switches the tile to the stored active
 * colour.
 */
#include "finale/FinishSegment.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

void FinishSegment::Awake() { meshRenderer = Owner().GetComponent<engine::MeshRenderer>(); }

void FinishSegment::OnValidate() {
    // Looked up here rather than read from meshRenderer, which is filled only in Awake.
    const auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
    // SetTint writes to material index 1, so a renderer with fewer than two materials is refused
    // at this point.
    if (!renderer || renderer->MaterialCount() < 2)
        throw engine::InvalidFieldError("FinishSegment.components",
                                        "needs a MeshRenderer with two materials on its object (the second is tinted)");
    if (multiplier < 0)
        throw engine::InvalidFieldError("FinishSegment.multiplier",
                                        "must be 0 or more, got " + std::to_string(multiplier));
}

void FinishSegment::SetColors(engine::Color normalColor, engine::Color activeColor) {
    active = activeColor;
    SetTint(normalColor);
}

void FinishSegment::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().CompareTag("Boss")) SetTint(active);
}

void FinishSegment::SetTint(engine::Color color) {
    if (meshRenderer) meshRenderer->GetMaterial(1).SetColor(color);
}
