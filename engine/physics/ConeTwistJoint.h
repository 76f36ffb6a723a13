#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with limits, for limbs: the body turns about `anchor` (local to its object)
// and its `axis` may swing up to `swingLimit` degrees away from where it was when joined and
// twist about itself up to `twistLimit` degrees.
class ConeTwistJoint : public Joint {
public:
    ENGINE_FIELDS(ConeTwistJoint, connectedBody, anchor, axis, swingLimit, twistLimit)

    void OnValidate() override;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody* connected) const override;

private:
    Vector3 anchor;                // local units; default (0, 0, 0), the object's origin
    Vector3 axis = Vector3::Up();  // local direction of the limb
    float swingLimit = 45.0f;      // degrees
    float twistLimit = 20.0f;      // degrees
};

}  // namespace engine
