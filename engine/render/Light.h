#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// The scene's sun: a directional light shining along its transform's +z, with a hemisphere
// ambient that blends from groundColor (surfaces facing down) to skyColor (facing up). The
// first enabled light is the one used.
class Light : public Component {
public:
    Color color = Color(1.0f, 0.96f, 0.88f, 1.0f);         // of the sunlight
    float intensity = 1.0f;                                // multiplies color; 0 switches the sun off
    Color skyColor = Color(0.55f, 0.62f, 0.78f, 1.0f);     // ambient on surfaces facing up
    Color groundColor = Color(0.36f, 0.30f, 0.27f, 1.0f);  // ambient on surfaces facing down
    float ambientIntensity = 1.0f;                         // multiplies the ambient colours

    ENGINE_FIELDS(Light, color, intensity, skyColor, groundColor, ambientIntensity)

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
