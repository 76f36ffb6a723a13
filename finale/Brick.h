#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}

// A brick of the finish wall. It stands still (kinematic) until the boss crashes into it; then
// it is set free and knocked straight down the track, whichever way it faces.
class Brick : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb;  // this brick's body; none set: the one on its own object, at load

    ENGINE_FIELDS(Brick, rb)

    void OnValidate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
