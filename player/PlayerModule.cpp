/*
 * Binds each component type of this folder to the string that content files use for it, here the
 * same as its class name. The engine and track headers supply full definitions of types that
 * Player.h and PlayerFxController.h only forward-declare. A new component type needs its own
 * include and Register line.
 */
#include "player/PlayerModule.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "player/BodyParts.h"
#include "player/ControllerOffOnRagdoll.h"
#include "player/InputSystem.h"
#include "player/Player.h"
#include "player/PlayerFxController.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "player/RagdollHandler.h"
#include "player/VfxHandler.h"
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
