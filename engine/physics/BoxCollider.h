#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (local units) around the centre.
class BoxCollider : public Collider {
public:
    Vector3 Size() const { return size; }
    void SetSize(Vector3 s);
    Vector3 ClosestPoint(Vector3 point) const override;

    ENGINE_FIELDS(BoxCollider, center, size, isTrigger)

protected:
    std::unique_ptr<btConvexShape> CreateShape(Vector3 scale) const override;
    Vector3 LocalExtents() const override { return size * 0.5f; }
    std::string SizeProblem() const override;

private:
    Vector3 size = Vector3::One();  // local units, edge lengths; positive
};

}  // namespace engine
