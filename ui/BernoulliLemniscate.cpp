#include "ui/BernoulliLemniscate.h"

#include <cmath>

namespace Morvel::UI {

std::vector<engine::Vector2> BernoulliLemniscate::GeneratePoint(engine::Vector3 center,
                                                                float distanceFromFocusToCenter) {
    const float a = distanceFromFocusToCenter * std::sqrt(2.0f);  // half the curve's width
    std::vector<engine::Vector2> points;
    points.reserve(64);
    // The parameter advances in single precision, as the point count depends on its rounding.
    for (float t = 0.0f; t < maxRotateAngle; t += accuracy) {
        const float sin = std::sin(t), cos = std::cos(t);
        const float denominator = 1.0f + sin * sin;
        points.push_back({center.x + a * cos / denominator, center.y + a * sin * cos / denominator});
    }
    return points;
}

}  // namespace Morvel::UI
