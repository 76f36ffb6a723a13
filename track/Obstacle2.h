#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "track/Obstacle.h"

// A pendulum: a movable one tilts its swinging part to +maxAngle about the local forward axis
// at once, then swings it to -maxAngle and back at constant speed without end. Up to 90 degrees
// the swing passes through the rest pose. A pendulum that is not movable keeps its scene pose.
class Obstacle2 : public Obstacle {
public:
    engine::Ref<engine::Transform> rotationTransform;  // the swinging part
    float maxAngle = 90;                               // degrees to each side
    float animationTime = 0;                           // seconds of one swing from side to side

    ENGINE_FIELDS_EXTEND(Obstacle2, Obstacle, rotationTransform, maxAngle, animationTime)

    // A movable pendulum's swinging part must be set.
    void OnValidate() override;
    void StartMove() override;
};
