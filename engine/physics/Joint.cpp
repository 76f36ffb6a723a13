/*
 * Ties a joint's life to the physics world: enabling adds it, disabling or destruction removes it,
 * and a new connected body makes the world build the constraint again.
 */
#include "engine/physics/Joint.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/assets/ContentError.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Joint::~Joint() {
    if (world_) world_->RemoveJoint(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
    connectedBody.Reset(body);
    // Outside the world only the reference changes; AddJoint connects with it later.
    if (world_) world_->Connect(*this);
}

void Joint::OnEnable() {
    if (Runtime* runtime = Runtime::Current()) runtime->GetSystem<PhysicsWorld>().AddJoint(*this);
}

void Joint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void Joint::OnValidate() {
    if (!GetComponent<RigidBody>())
        throw InvalidFieldError("components",
                                std::string(TypeName()) + ": a joint needs a RigidBody on its own object");
}

}  // namespace engine
