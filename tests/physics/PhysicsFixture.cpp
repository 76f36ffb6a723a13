/*
 * Keeps one process-wide journal of trigger enters, which each TriggerLog appends to and the
 * fixture clears on Reset.
 */
#include "tests/physics/PhysicsFixture.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

std::vector<std::string>& TriggerLog::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void TriggerLog::OnTriggerEnter(engine::Collider& other) {
    Journal().push_back(Owner().Name() + "<" + other.Owner().Name());
}

ENGINE_REGISTER_COMPONENT(TriggerLog);
