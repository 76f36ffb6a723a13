#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class Collider;
class PhysicsWorld;

// A body simulated by the physics world, made of the colliders on its object and below it (up
// to the next body). A dynamic body writes its pose to its transform after each step; a
// kinematic body follows its transform and pushes dynamic bodies out of its way.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float Mass() const { return mass; }
    void SetMass(float m);
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool gravity);
    float Drag() const { return drag; }
    void SetDrag(float d);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float d);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);
    Vector3 Position() const;
    Quaternion Rotation() const;

    // Ignored by kinematic bodies, as they are moved by their transform only.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position` (lowered by `upwardsModifier`) with `force` falling
    // linearly from full at the centre to nothing at `radius`, measured to the body's nearest
    // collider point. Nothing happens beyond the radius.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    bool InWorld() const { return world_ != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    ENGINE_FIELDS(RigidBody, mass, isKinematic, useGravity, drag, angularDrag)

private:
    friend class PhysicsWorld;
    friend class Joint;

    void ApplyMassProperties();
    void ApplyDamping();
    bool Dynamic() const { return !isKinematic; }

    float mass = 1.0f;         // kilograms; positive
    bool isKinematic = false;  // true: follows its transform, not the simulation
    bool useGravity = true;
    float drag = 0.0f;          // per second: speed falls as exp(-drag * t)
    float angularDrag = 0.05f;  // per second: spin falls as exp(-angularDrag * t)

    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btEmptyShape> empty_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> parts_;   // parallel to the compound's children
    std::vector<Collider*> riders_;  // trigger colliders carried by the body

    // Bookkeeping of the world while the body is in it.
    PhysicsWorld* world_ = nullptr;
    int depth_ = 0;  // hierarchy depth: parents write back before their children
    uint32_t lastVersion_ = 0;
    int layer_ = 0;
};

}  // namespace engine
