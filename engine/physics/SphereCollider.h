#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around the centre, scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float r);
    Vector3 ClosestPoint(Vector3 point) const override;

    ENGINE_FIELDS(SphereCollider, center, radius, isTrigger)

protected:
    std::unique_ptr<btConvexShape> CreateShape(Vector3 scale) const override;
    Vector3 LocalExtents() const override { return {radius, radius, radius}; }
    std::string SizeProblem() const override;

private:
    float radius = 0.5f;  // local units; positive
};

}  // namespace engine
