#pragma once
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class MeshRenderer;
}

// Paints a dragon in its element's colours when it is created: the body parts in `color`, the
// wings, belly and eyes in `glow` (lit a little from within). One dragon serves both elements
// with a colour override.
class DragonColors : public engine::Component {
public:
    engine::Color color = engine::Color::White();
    engine::Color glow = engine::Color::White();
    std::vector<engine::Ref<engine::MeshRenderer>> body;
    std::vector<engine::Ref<engine::MeshRenderer>> glowing;

    ENGINE_FIELDS(DragonColors, color, glow, body, glowing)

    void Awake() override;
};
