#pragma once
#include "camera/CameraFollow.h"
#include "camera/CameraFx.h"
#include "camera/CameraShake.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/MonoSingleton.h"

// What the rest of the game talks to about the camera: whom the rig follows and at which
// offset, and the shake and confetti effects.
class CameraController : public MonoSingleton<CameraController> {
public:
    engine::Ref<CameraFollow> cameraFollow;
    engine::Ref<::CameraShake> cameraShake;  // reached only through the Shake event
    engine::Ref<CameraFx> cameraFx;
    engine::Event<> Shake;  // raised by CameraShake(); the shake component listens

    ENGINE_FIELDS(CameraController, cameraFollow, cameraShake, cameraFx)
    ENGINE_METHODS(CameraController, CameraShake, Confetti)

    // The rig glides from where it stands towards the new target.
    void SetCameraTarget(engine::Transform* target);
    // The camera takes the new offset at once.
    void SetCameraOffset(engine::Vector3 offset);
    void CameraShake();
    void Confetti();
};
