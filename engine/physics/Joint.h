#pragma once
#include <memory>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class PhysicsWorld;

// Base of the joints: ties the RigidBody on its own object to `connectedBody`, or to the world
// where it stands when there is none. The tie is made, with the bodies' poses of that moment,
// whenever both bodies are in the world and again when the connected body changes.
class Joint : public Component {
public:
    ~Joint() override;

    RigidBody* ConnectedBody() const { return connectedBody.Get(); }
    void SetConnectedBody(RigidBody* body);
    // True while the constraint is in the world.
    bool IsConnected() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

protected:
    Joint() = default;
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody* connected) const = 0;

    Ref<RigidBody> connectedBody;  // none: tied to the world

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    const RigidBody* ownLive_ = nullptr;  // the bodies the constraint refers to
    const RigidBody* connectedLive_ = nullptr;
};

}  // namespace engine
