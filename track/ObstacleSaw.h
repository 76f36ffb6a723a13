#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "track/Obstacle.h"

// A spinning saw on a travelling carrier: the blade turns about its local forward axis without
// end, and a movable saw's carrier travels to the end marker and back, slowing at both ends
// (in-out cubic). The marker is read once, when the travel starts.
class ObstacleSaw : public Obstacle {
public:
    engine::Ref<engine::Transform> rotateTransform;  // the blade that spins
    float rotateTime = 0;                            // seconds per full turn
    engine::Ref<engine::Transform> moveTransform;    // the carrier that travels
    engine::Ref<engine::Transform> endPosition;      // marker of the far end of the travel
    float moveTime = 0;                              // seconds of one way of the travel

    ENGINE_FIELDS_EXTEND(ObstacleSaw, Obstacle, rotateTransform, rotateTime, moveTransform, endPosition, moveTime)

    // The blade must be set, and the carrier and marker of a movable saw.
    void OnValidate() override;
    void StartMove() override;
    void StartMoveAlways() override;
};
