#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class ParticleSystem;

// Draws the particles of the ParticleSystem on the same object as soft round camera-facing
// quads, blended over the scene's meshes.
class ParticleRenderer : public Component {
public:
    // The system on this object (null when there is none).
    const ParticleSystem* System() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    int32_t systemIndex_ = -1;
};

}  // namespace engine
