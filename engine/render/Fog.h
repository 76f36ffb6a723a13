#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Distance fog: surfaces blend linearly into `color` between startDistance and endDistance
// from the camera. The first enabled fog is the one used.
class Fog : public Component {
public:
    Color color = Color(0.98f, 0.80f, 0.62f, 1.0f);  // what far surfaces fade into
    float startDistance = 30.0f;                     // world units from the camera; no fog nearer
    float endDistance = 150.0f;                      // world units from the camera; all fog beyond

    ENGINE_FIELDS(Fog, color, startDistance, endDistance)

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
