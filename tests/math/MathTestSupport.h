/*
 * Supplies comparisons that return a gtest AssertionResult, so a failed EXPECT_TRUE prints both
 * values instead of just "false".
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

namespace engine::test {

// The tolerance bounds the straight-line distance between the points, not each component
// separately. A NaN distance fails the comparison and is reported as a failure.
inline testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (Vector3::Distance(actual, expected) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q both pass.
inline testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float toleranceDegrees = 0.01f) {
    // Both inputs are normalized first, so a difference in length alone does not count as a
    // difference in rotation.
    const float angle = Quaternion::Angle(actual.Normalized(), expected.Normalized());
    if (angle <= toleranceDegrees) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "rotations differ by " << angle << " degrees: (" << actual.x << ", "
                                       << actual.y << ", " << actual.z << ", " << actual.w << ") vs (" << expected.x
                                       << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

}  // namespace engine::test
