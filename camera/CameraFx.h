#pragma once
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"

// The confetti burst in front of the camera. Whatever confetti is still flying is cleared as
// soon as a level starts loading, so it never rains into the next level.
class CameraFx : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> confettiFx;

    ENGINE_FIELDS(CameraFx, confettiFx)

    void ConfettiPlay();

    void Start() override;

private:
    void StopFx(int lvl);
};
