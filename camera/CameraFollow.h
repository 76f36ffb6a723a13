#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Sits on the camera object of a two-level rig. Every physics step it glides the rig's parent
// towards the target (the runner, later the flying boss), covering smoothSpeed x step of the
// remaining distance; axes with a positive clamp keep the followed point within -clamp..clamp.
// The camera object keeps its local offset under the parent. Every level load puts the parent,
// the camera's turn, the offset and the rate back to how they stood when the rig was created.
class CameraFollow : public engine::Component {
public:
    static inline engine::Ref<CameraFollow> instance;  // the first rig created

    engine::Ref<engine::Transform> target;        // followed object; none: no following
    engine::Ref<engine::Transform> parentObject;  // rig parent that moves; the camera object is its child
    bool rotate = false;                          // also follow the target's rotation
    bool useSceneSettings = false;                // first frame: offset = camera position in the target's space
    float smoothSpeed = 0.125f;                   // per second
    engine::Vector3 offset = {0, 12, -10};        // camera object's local position under the parent
    engine::Vector3 clamp = {-1, -1, -1};         // per-axis bound of the followed point; <= 0: unbounded

    ENGINE_FIELDS(CameraFollow, target, parentObject, rotate, useSceneSettings, smoothSpeed, offset, clamp)

    void SetTarget(engine::Transform* value) { target = value; }
    // Also moves the camera object to the new offset at once.
    void SetOffset(engine::Vector3 value);
    void SetRotate(bool value) { rotate = value; }
    engine::Vector3 GetOffset() const { return offset; }
    void SetClamp(engine::Vector3 value) { clamp = value; }
    void SetSmoothSpeed(float value) { smoothSpeed = value; }
    engine::Vector3 GetClamp() const { return clamp; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnValidate() override;

private:
    void OnLevelLoaded(int level);

    // The rig as it stood when created; every level load returns to it.
    engine::Vector3 startParentPosition;
    engine::Vector3 startOffset;
    float startSmoothSpeed = 0.0f;
    engine::Quaternion startParentRotation;
    engine::Quaternion startRotation;  // the camera object's world rotation
};
