/*
 * Binds the physics component types to the names content files use for them, and adds a setup step
 * that fills a runtime's layer names from physics.json. Changing one of the name strings breaks
 * content that uses it.
 */
#include "engine/physics/PhysicsModule.h"

#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerEvent.h"

namespace engine {

void RegisterPhysicsModule(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CharacterController>("CharacterController");
    registry.Register<ConeTwistJoint>("ConeTwistJoint");
    registry.Register<FixedJoint>("FixedJoint");
    registry.Register<RigidBody>("RigidBody");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<TriggerEvent>("TriggerEvent");
    // Scenes name layers, so each runtime knows its layer names before its first scene loads.
    Runtime::AddModuleSetup([](Runtime& runtime) {
        if (runtime.ContentRoot().empty()) return;
        // Loading goes into a fresh table that is moved in only after Load returns, so a
        // ContentError leaves the runtime's names as they were. The returned settings are dropped;
        // this step needs only the names.
        Layers layers;
        PhysicsSettings::Load(runtime.ContentRoot() / "physics.json", layers);
        runtime.LayerNames() = std::move(layers);
    });
}

}  // namespace engine
