#include "finale/FinaleModule.h"

#include "camera/CameraController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "finale/Boss.h"
#include "finale/Brick.h"
#include "finale/FinaleController.h"
#include "finale/FinishMain.h"
#include "finale/FinishSegment.h"
#include "finale/Wall.h"
#include "game/GameC.h"
#include "game/WinCoins.h"
#include "player/RagdollHandler.h"

void RegisterFinaleModule(engine::ComponentRegistry& registry) {
    registry.Register<Boss>("Boss");
    registry.Register<Brick>("Brick");
    registry.Register<FinaleController>("FinaleController");
    registry.Register<FinishMain>("FinishMain");
    registry.Register<FinishSegment>("FinishSegment");
    registry.Register<Wall>("Wall");
}
