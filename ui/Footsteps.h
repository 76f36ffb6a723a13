#pragma once
#include <string>

#include "engine/assets/ComponentRegistry.h"

namespace Morvel::UI {

// The soft sound of the runner's feet: the run clip calls Footstep as each foot comes down.
// Only a sound (no haptic tap: the phone would buzz all the way down the track).
class Footsteps : public engine::Component {
public:
    std::string sound = "step";  // a sound of sounds/
    float volume = 1.0f;         // 0..1
    ENGINE_FIELDS(Footsteps, sound, volume)
    ENGINE_METHODS(Footsteps, Footstep)

    // The sound must exist; the volume is from 0 to 1.
    void OnValidate() override;
    void Footstep();
};

}  // namespace Morvel::UI
