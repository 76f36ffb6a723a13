#include "finale/FinishMain.h"

#include <string>

#include "engine/assets/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "finale/FinishSegment.h"

ENGINE_REGISTER_COMPONENT(FinishMain);

// The loader reports a failure here with the file and the object.
void FinishMain::OnValidate() {
    // Equal ends would put every segment at an infinite distance along the track.
    if (startPosZ == endPosZ)
        throw engine::InvalidFieldError("FinishMain.endPosZ", "must differ from startPosZ (both " + std::to_string(startPosZ) + ")");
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
    return (segment.Position().z - startPosZ) / maxDist;
}
