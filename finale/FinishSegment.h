#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class MeshRenderer;
}

// One platform tile of the finish track. It rests in the colour the track gives it for its place
// along the run and lights up in its active colour once the flying boss has passed over it; it
// stays lit for the rest of the level. Only the renderer's second material is tinted, and that
// material belongs to this tile alone. A boss that comes to rest on the tile multiplies the
// level's coins by the tile's multiplier.
class FinishSegment : public engine::Component {
public:
    int multiplier = 1;  // coins of a won level are multiplied by this when the boss rests here
    ENGINE_FIELDS(FinishSegment, multiplier)

    engine::Ref<engine::MeshRenderer> meshRenderer;  // found on this object when created
    engine::Color active;                            // shown once the boss has passed

    // Remembers the active colour and shows the resting one.
    void SetColors(engine::Color normalColor, engine::Color activeColor);

    void Awake() override;
    // A tile needs a renderer with at least two materials on its own object.
    void OnValidate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void SetTint(engine::Color color);
};
