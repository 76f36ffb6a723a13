/*
 * Binds the finale's component classes to their names in content files. The engine and player
 * includes supply the full definitions of types that the component headers only forward-declare
 * for their Ref fields.
 */
#include "finale/FinaleModule.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "finale/Boss.h"
#include "finale/Brick.h"
#include "finale/FinaleController.h"
#include "finale/FinishMain.h"
#include "finale/FinishSegment.h"
#include "finale/Wall.h"
#include "player/RagdollHandler.h"

void RegisterFinaleModule(engine::ComponentRegistry& registry) {
    registry.Register<Boss>("Boss");
    registry.Register<Brick>("Brick");
    registry.Register<FinaleController>("FinaleController");
    registry.Register<FinishMain>("FinishMain");
    registry.Register<FinishSegment>("FinishSegment");
    registry.Register<Wall>("Wall");
}
