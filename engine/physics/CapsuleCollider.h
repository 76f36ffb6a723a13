#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule (along the object's y axis) of `radius` and total `height` around the centre.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float r);
    float Height() const { return height; }
    void SetHeight(float h);
    Vector3 ClosestPoint(Vector3 point) const override;

    ENGINE_FIELDS(CapsuleCollider, center, radius, height, isTrigger)

protected:
    std::unique_ptr<btConvexShape> CreateShape(Vector3 scale) const override;
    Vector3 LocalExtents() const override;
    std::string SizeProblem() const override;

private:
    float radius = 0.5f;  // local units; positive
    float height = 2.0f;  // local units, end to end, caps included; positive
};

}  // namespace engine
