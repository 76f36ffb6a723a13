#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btTransform.h>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

// Base of the collider shapes. A collider is part of the nearest RigidBody on its object or
// above it; without one it is static and follows its transform. A trigger collider takes part
// in no collision response; it reports overlaps through Component::OnTriggerEnter.
class Collider : public Component {
public:
    ~Collider() override;

    Vector3 Center() const { return center; }
    void SetCenter(Vector3 c);
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);

    // The rigid body this collider belongs to (the nearest one on its object or above), or null.
    RigidBody* AttachedRigidbody() const;
    // World-space box around the collider.
    Bounds GetBounds() const;
    // The point of the collider nearest to `point` (the point itself when it lies inside).
    virtual Vector3 ClosestPoint(Vector3 point) const = 0;
    // True while the collider takes part in the physics world.
    bool InWorld() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

protected:
    Collider() = default;
    // The Bullet shape for the given world scale, centred on the collider's centre.
    virtual std::unique_ptr<btConvexShape> CreateShape(Vector3 scale) const = 0;
    // Half-size of the shape in the object's local space, around the centre.
    virtual Vector3 LocalExtents() const = 0;
    // Empty when the size fields are usable, otherwise what is wrong, starting with the field's
    // name ("size must be positive").
    virtual std::string SizeProblem() const = 0;
    // World pose of the shape: the transform's pose moved by the (scaled) centre.
    virtual btTransform ShapePose() const;
    // Rebuilds the shape after a size field changed.
    void Refresh();

    Vector3 center;          // local units from the object's origin; default (0, 0, 0)
    bool isTrigger = false;  // true: reports overlaps, takes no collision response

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class CharacterController;

    // Bookkeeping of the world while the collider is in it.
    PhysicsWorld* world_ = nullptr;
    uint32_t serial_ = 0;
    int32_t index_ = -1;
    RigidBody* body_ = nullptr;  // the body whose compound holds this shape, if any
    std::unique_ptr<btConvexShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object when not part of a body compound
    btTransform localToBody_;                    // shape pose relative to its body (compound part or rider)
    btTransform lastPose_;                       // shape pose at the last sync
    int32_t awakeIndex_ = -1;                    // in the world's list of awake colliders, or -1
    int layer_ = 0;
    Vector3 scale_;
    btVector3 sphereCenter_;  // the shape's bounding sphere, in its own space
    btScalar sphereRadius_ = 0;
    bool controller_ = false;  // a CharacterController: moves itself, never part of a body
    bool moved_ = false;       // a static collider that has moved since it was added
};

}  // namespace engine
