/*
 * Shrinks a gate's visible part when the runner's collider enters its trigger, then disables the
 * gates it lists.
 */
#include "track/Portal.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "track/ObjectTags.h"

namespace {
constexpr float kShrinkSeconds = 0.2f;
}

void Portal::OnValidate() {
    if (!scaleTransform) throw engine::InvalidFieldError("Portal.scaleTransform", "is not set");
}

void Portal::OnTriggerEnter(engine::Collider& other) {
    if (disabled) return;
    if (!other.Owner().CompareTag(ObjectTags::Player)) return;
    // A missing part is logged here without stopping the handler, so the other gates are disabled
    // either way.
    if (scaleTransform)
        engine::Tweens::Scale(*scaleTransform, engine::Vector3::Zero(), kShrinkSeconds);
    else
        engine::Log::Error("Portal on '" + Owner().Name() + "': scaleTransform is not set", this);
    // This gate stays enabled unless its own list contains it.
    for (const engine::Ref<Portal>& portal : disablePortals)
        if (portal) portal->disabled = true;
}
