#include "camera/CameraModule.h"

#include "camera/CameraConstantWidth.h"
#include "camera/CameraController.h"
#include "camera/CameraFollow.h"
#include "camera/CameraFx.h"
#include "camera/CameraShake.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/GameC.h"

void RegisterCameraModule(engine::ComponentRegistry& registry) {
    registry.Register<CameraConstantWidth>("CameraConstantWidth");
    registry.Register<CameraController>("CameraController");
    registry.Register<CameraFollow>("CameraFollow");
    registry.Register<CameraFx>("CameraFx");
    registry.Register<CameraShake>("CameraShake");
}
