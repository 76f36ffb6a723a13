#include "player/PlayerModule.h"

#include "camera/CameraController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"
#include "game/routines/Extensions.h"
#include "player/BodyParts.h"
#include "player/ControllerOffOnRagdoll.h"
#include "player/InputSystem.h"
#include "player/Player.h"
#include "player/PlayerFxController.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "player/RagdollHandler.h"
#include "player/VfxHandler.h"
#include "track/PoolManager.h"
#include "track/PoolObject.h"

void RegisterPlayerModule(engine::ComponentRegistry& registry) {
    registry.Register<BodyParts>("BodyParts");
    registry.Register<ControllerOffOnRagdoll>("ControllerOffOnRagdoll");
    registry.Register<InputSystem>("InputSystem");
    registry.Register<Player>("Player");
    registry.Register<PlayerFxController>("PlayerFxController");
    registry.Register<PlayerInput>("PlayerInput");
    registry.Register<PlayerMovement>("PlayerMovement");
    registry.Register<RagdollHandler>("RagdollHandler");
    registry.Register<VfxHandler>("VfxHandler");
}
