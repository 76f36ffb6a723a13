#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class MeshRenderer;
}

// One platform tile of the finish track. It rests in the colour the track gives it for its place
// along the run and lights up in its active colour once the flying boss has passed over it; it
// stays lit for the rest of the level. Only the renderer's second material is tinted, and that
// material belongs to this tile alone.
class FinishSegment : public engine::Component {
public:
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
