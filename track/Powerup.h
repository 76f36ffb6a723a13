#pragma once
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "track/ObjectTags.h"

// A Fire or Water pickup: it disappears when the runner touches it. The power itself is the
// runner's reaction to the pickup's tag, which also hides the pickup.
class Powerup : public engine::Component {
public:
    std::string playerTag{ObjectTags::Player};  // tag that identifies the runner

    ENGINE_FIELDS(Powerup, playerTag)

    void OnTriggerEnter(engine::Collider& other) override;
};
