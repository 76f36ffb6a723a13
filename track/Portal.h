#pragma once
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A portal gate. When the runner passes it, its visible part shrinks away in 0.2 s and the
// other gates of its group are disabled: they no longer shrink (the runner still gains their
// power on contact, since that depends only on the gate's tag). A gate is never re-enabled;
// a gate that was passed but not disabled shrinks again on a new contact.
class Portal : public engine::Component {
public:
    engine::Ref<engine::Transform> scaleTransform;    // the part that shrinks away
    std::vector<engine::Ref<Portal>> disablePortals;  // the other gates of the same group

    ENGINE_FIELDS(Portal, scaleTransform, disablePortals)

    // Stops the gate reacting, for good.
    void Disable() { disabled = true; }
    bool Disabled() const { return disabled; }

    // The part that shrinks away must be set.
    void OnValidate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool disabled = false;
};
