#pragma once
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"

class FinishSegment;

// The finish track the boss flies along. On the level's first frame every segment is coloured
// by how far along the track it lies: startPosZ maps to the start of both gradients and endPosZ
// to their end (segments outside that stretch take the end colours), so the track reads as a
// scale. The platform gradient gives the resting colour, the colour gradient the lit one.
// A won level pays baseCoins times the multiplier of the segment the boss has come to rest on.
class FinishMain : public engine::Component {
public:
    std::vector<engine::Ref<FinishSegment>> finishSegments;
    engine::Gradient platformGradient;  // resting colour by place along the track
    engine::Gradient colorGradient;     // lit colour by place along the track
    float startPosZ = 0;                // world z of gradient position 0
    float endPosZ = 0;                  // world z of gradient position 1; differs from startPosZ
    int baseCoins = 10;                 // coins of a won level before the multiplier; 0 or more

    ENGINE_FIELDS(FinishMain, finishSegments, platformGradient, colorGradient, startPosZ, endPosZ, baseCoins)

    // The multiplier of a boss at rest at world z `restZ`: that of the segment whose origin lies
    // nearest to it (the first segment's before the track, the last one's beyond it); 1
    // without segments.
    int MultiplierAt(float restZ) const;

    void Start() override;
    void OnValidate() override;

private:
    // Where along the track `segment` lies: 0 at startPosZ, 1 at endPosZ, not clamped.
    float GetGradientValue(const engine::Transform& segment, float maxDist) const;
};
