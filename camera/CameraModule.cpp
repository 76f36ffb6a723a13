/*
 * Binds each camera component class to the string key under which content files ask for it, so a
 * key may change only together with the files that use it.
 */
#include "camera/CameraModule.h"

#include "camera/CameraConstantWidth.h"
#include "camera/CameraController.h"
#include "camera/CameraFollow.h"
#include "camera/CameraFx.h"
#include "camera/CameraShake.h"
#include "engine/assets/ComponentRegistry.h"

void RegisterCameraModule(engine::ComponentRegistry& registry) {
    registry.Register<CameraConstantWidth>("CameraConstantWidth");
    registry.Register<CameraController>("CameraController");
    registry.Register<CameraFollow>("CameraFollow");
    registry.Register<CameraFx>("CameraFx");
    registry.Register<CameraShake>("CameraShake");
}
