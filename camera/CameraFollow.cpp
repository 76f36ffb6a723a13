/*
 * Glides a parent transform towards the target in fixed steps, while the offset is held as this
 * object's own local position. Awake records the starting pose, offset and speed, and each level
 * load puts them back, undoing changes made during play.
 */
#include "camera/CameraFollow.h"

#include <algorithm>

#include "engine/assets/ContentError.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/GameC.h"

void CameraFollow::OnValidate() {
    if (!parentObject) throw engine::InvalidFieldError("CameraFollow.parentObject", "the rig parent is not set");
    if (useSceneSettings && !target)
        throw engine::InvalidFieldError("CameraFollow.target", "useSceneSettings needs a target set in the scene");
}

void CameraFollow::Awake() {
    if (!instance) instance = this;
    if (parentObject) {
        startParentPosition = parentObject->Position();
        startParentRotation = parentObject->Rotation();
    }
    startRotation = GetTransform().Rotation();
    startOffset = offset;
    startSmoothSpeed = smoothSpeed;
    GetTransform().SetLocalPosition(offset);
}

void CameraFollow::Start() {
    // The offset is only recorded here: the camera stays where the scene put it.
    if (useSceneSettings && target) offset = target->InverseTransformPoint(GetTransform().Position());
    if (GameC* game = GameC::Instance()) game->OnLevelLoaded.Subscribe(this, &CameraFollow::OnLevelLoaded);
}

void CameraFollow::OnDestroy() {
    if (GameC* game = GameC::Instance()) game->OnLevelLoaded.Unsubscribe(this, &CameraFollow::OnLevelLoaded);
    // Awake keeps the first instance, so a later duplicate must not clear it when destroyed.
    if (instance.Get() == this) instance = nullptr;
}

void CameraFollow::SetOffset(engine::Vector3 value) {
    offset = value;
    GetTransform().SetLocalPosition(value);
}

void CameraFollow::OnLevelLoaded(int /*level*/) {
    SetEnabled(true);
    if (parentObject) parentObject->SetPositionAndRotation(startParentPosition, startParentRotation);
    // This is a world rotation, so it is set after the parent's pose; turning a parent afterwards
    // would carry its child along.
    GetTransform().SetRotation(startRotation);
    smoothSpeed = startSmoothSpeed;
    SetOffset(startOffset);
    rotate = false;
}

void CameraFollow::FixedUpdate() {
    engine::Transform* followed = target.Get();
    engine::Transform* parent = parentObject.Get();
    if (!followed || !parent) return;

    engine::Vector3 p = followed->Position();
    // A limit of zero or less leaves its axis free. With clamp.x = 2, a target at x = 5 is
    // followed as if at 2.
    if (clamp.x > 0) p.x = std::clamp(p.x, -clamp.x, clamp.x);
    if (clamp.y > 0) p.y = std::clamp(p.y, -clamp.y, clamp.y);
    if (clamp.z > 0) p.z = std::clamp(p.z, -clamp.z, clamp.z);

    // A speed of 5 with a 0.02 s step gives k = 0.1, so a gap of 10 shrinks to 9. Capping k at 1
    // keeps high speeds from overshooting.
    const float k = engine::Mathf::Clamp01(smoothSpeed * engine::Time::FixedDeltaTime());
    const engine::Vector3 from = parent->Position();
    parent->SetPosition(from + (p - from) * k);
    if (rotate) parent->SetRotation(engine::Quaternion::Lerp(parent->Rotation(), followed->Rotation(), k));
}
