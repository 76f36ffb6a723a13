#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Morvel::UI {

// Points of a horizontal figure-eight (a lemniscate of Bernoulli) for a hand to trace.
class BernoulliLemniscate {
public:
    static constexpr float maxRotateAngle = 6.21f;  // end of the curve parameter, radians (just short of 2 pi)
    static constexpr float accuracy = 0.1f;         // parameter step, radians

    // 63 points around `center` (its z ignored), c being the distance from the centre to each
    // focus: from the right tip, through the centre, round the left tip, back through the
    // centre, ending just short of the right tip.
    static std::vector<engine::Vector2> GeneratePoint(engine::Vector3 center, float distanceFromFocusToCenter);
};

}  // namespace Morvel::UI
