/*
 * Checks the entering collider's owner against the tag, then invokes the wired calls.
 */
#include "engine/physics/TriggerEvent.h"

#include "engine/physics/Collider.h"

namespace engine {

void TriggerEvent::OnTriggerEnter(Collider& other) {
    if (!tag.empty() && !other.Owner().CompareTag(tag)) return;
    for (const MethodCall& call : onEnter) call.Invoke();
}

}  // namespace engine
