#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "track/Obstacle.h"

// A spinning part on a sliding obstacle: the part turns about the world up axis without end,
// and a movable obstacle slides to the end marker and back at constant speed. The marker is
// read once, when the slide starts.
class Obstacle1 : public Obstacle {
public:
    engine::Ref<engine::Transform> rotationTransform;  // the part that spins
    float rotateTime = 0;                              // seconds per full turn
    engine::Ref<engine::Transform> endPoint;           // marker of the far end of the slide
    float moveTime = 0;                                // seconds of one way of the slide

    ENGINE_FIELDS_EXTEND(Obstacle1, Obstacle, rotationTransform, rotateTime, endPoint, moveTime)

    // The spinning part must be set, and the end marker of a movable obstacle.
    void OnValidate() override;
    void StartMove() override;
    void StartMoveAlways() override;
};
