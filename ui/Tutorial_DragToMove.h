#pragma once
#include <optional>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "ui/TutorialItem.h"

namespace Morvel::UI {

// A hand tracing a horizontal figure-eight, lap after lap, centred where the hand stands when
// the tutorial starts. The two markers set the curve's size: half their distance is the distance
// from the centre to each focus. Stopping puts the hand back at that centre, so the next start
// traces the same figure.
class Tutorial_DragToMove : public TutorialItem {
public:
    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::Transform> leftInfinityCenter;
    engine::Ref<engine::Transform> rightInfinityCenter;
    float moveTime = 0.0f;  // seconds for one full figure-eight
    ENGINE_FIELDS(Tutorial_DragToMove, hand, leftInfinityCenter, rightInfinityCenter, moveTime)

    void Play() override;
    void Stop() override;

private:
    engine::Routine MoveByPoints(float step);
    // Ends the running lap and puts the hand back at the figure's centre.
    void EndLap();

    std::vector<engine::Vector2> points;        // the figure traced since the last Play
    std::optional<engine::Vector3> handCentre;  // the hand's local position at the last Play
};

}  // namespace Morvel::UI
