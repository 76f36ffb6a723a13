/*
 * Builds a Bullet cone-twist constraint around the poses the bodies have at the time of the call.
 * One joint frame is placed on the own body, carried to world space, and expressed again relative
 * to the connected body, or left in world space for Bullet's fixed body.
 */
#include "engine/physics/ConeTwistJoint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/assets/ContentError.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void ConeTwistJoint::OnValidate() {
    Joint::OnValidate();
    // Compares the squared length, so an axis shorter than 0.0001 is refused too; it would give no
    // usable direction to turn x onto.
    if (axis.SqrMagnitude() < 1e-8f) throw InvalidFieldError("ConeTwistJoint.axis", "the axis must not be zero");
    if (swingLimit < 0) throw InvalidFieldError("ConeTwistJoint.swingLimit", "limits must not be negative");
    if (twistLimit < 0) throw InvalidFieldError("ConeTwistJoint.twistLimit", "limits must not be negative");
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::CreateConstraint(btRigidBody& own, btRigidBody* connected) const {
    // Bullet twists about the frame's x axis; turn x onto the joint's axis.
    const Vector3 scaledAnchor = Vector3::Scale(anchor, GetTransform().LossyScale());
    const btTransform frameOwn = ToBt(scaledAnchor, Quaternion::FromToRotation(Vector3::Right(), axis));
    const btTransform world = own.getWorldTransform() * frameOwn;
    std::unique_ptr<btConeTwistConstraint> joint;
    if (connected)
        joint = std::make_unique<btConeTwistConstraint>(own, *connected, frameOwn,
                                                        connected->getWorldTransform().inverse() * world);
    else
        joint = std::make_unique<btConeTwistConstraint>(own, btTypedConstraint::getFixedBody(), frameOwn, world);
    const btScalar swing = swingLimit * Mathf::Deg2Rad;
    // Equal swing spans make the cone round. Bullet expects radians: 45 degrees become about
    // 0.785.
    joint->setLimit(swing, swing, twistLimit * Mathf::Deg2Rad);
    return joint;
}

}  // namespace engine
