/*
 * Welds a body at its present pose: its own frame is the identity, and the other frame is that
 * same pose in world space or relative to the connected body, such as 2 for x = 5 against x = 3.
 */
#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& own, btRigidBody* connected) const {
    const btTransform identity = btTransform::getIdentity();
    if (!connected)
        return std::make_unique<btFixedConstraint>(own, btTypedConstraint::getFixedBody(), identity,
                                                   own.getWorldTransform());
    const btTransform inConnected = connected->getWorldTransform().inverse() * own.getWorldTransform();
    return std::make_unique<btFixedConstraint>(own, *connected, identity, inConnected);
}

}  // namespace engine
