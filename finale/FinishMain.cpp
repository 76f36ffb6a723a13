/*
 * Colours the finish track once at the start and later answers which multiplier a resting place
 * earns. Both jobs walk the same segment list, skip empty entries and use the world z of each
 * segment's origin.
 */
#include "finale/FinishMain.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "finale/FinishSegment.h"

// The loader reports a failure here with the file and the object.
void FinishMain::OnValidate() {
    // Equal ends would put every segment at an infinite distance along the track.
    if (startPosZ == endPosZ)
        throw engine::InvalidFieldError("FinishMain.endPosZ",
                                        "must differ from startPosZ (both " + std::to_string(startPosZ) + ")");
    if (baseCoins < 0)
        throw engine::InvalidFieldError("FinishMain.baseCoins", "must be 0 or more, got " + std::to_string(baseCoins));
}

void FinishMain::Start() {
    const float maxDist = endPosZ - startPosZ;
    for (const engine::Ref<FinishSegment>& segment : finishSegments) {
        if (!segment) continue;
        const float t = GetGradientValue(segment->GetTransform(), maxDist);
        segment->SetColors(platformGradient.Evaluate(t), colorGradient.Evaluate(t));
    }
}

float FinishMain::GetGradientValue(const engine::Transform& segment, float maxDist) const {
    // With startPosZ 100 and endPosZ 500, a segment at z 200 gives 100 / 400 = 0.25, and one at z
    // 60 gives -0.1. A track running towards lower z works too, as both differences change sign.
    return (segment.Position().z - startPosZ) / maxDist;
}

int FinishMain::MultiplierAt(float restZ) const {
    const FinishSegment* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Ref<FinishSegment>& segment : finishSegments) {
        if (!segment) continue;
        const float distance = std::abs(segment->GetTransform().Position().z - restZ);
        // The strict comparison lets the earlier entry in the list win a tie: with segments at z
        // 100 and 120, a rest at 110 takes whichever is listed first.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = segment.Get();
        }
    }
    return nearest ? nearest->multiplier : 1;
}
