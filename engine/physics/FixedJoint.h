#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Joint.h"

namespace engine {

// Holds its body at the pose it had relative to the connected body when they were joined.
class FixedJoint : public Joint {
public:
    ENGINE_FIELDS(FixedJoint, connectedBody)

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody* connected) const override;
};

}  // namespace engine
