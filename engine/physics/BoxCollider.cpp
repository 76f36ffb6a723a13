/*
 * Supplies the box-specific parts of a collider: nearest-point queries solved in local space, a
 * Bullet shape with the scale baked into its half-extents, and a message for unusable sizes.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::SetSize(Vector3 s) {
    size = s;
    Refresh();
}

Vector3 BoxCollider::ClosestPoint(Vector3 point) const {
    const Transform& t = GetTransform();
    const Vector3 local = t.InverseTransformPoint(point) - center;
    const Vector3 h = size * 0.5f;
    const Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                          std::clamp(local.z, -h.z, h.z)};
    // A point inside the box is its own answer; returning it directly avoids rounding from the
    // trip through local space.
    if (clamped == local) return point;
    return t.TransformPoint(center + clamped);
}

std::unique_ptr<btConvexShape> BoxCollider::CreateShape(Vector3 scale) const {
    const Vector3 h = Vector3::Scale(size, scale) * 0.5f;
    // A negative scale would make half-extents negative, hence the absolute values.
    auto shape = std::make_unique<btBoxShape>(btVector3(std::abs(h.x), std::abs(h.y), std::abs(h.z)));
    // Keep the collision margin inside thin boxes.
    shape->setMargin(std::min(0.04f, std::min({std::abs(h.x), std::abs(h.y), std::abs(h.z)}) * 0.5f));
    return shape;
}

std::string BoxCollider::SizeProblem() const {
    // NaN fails a > test, so it is reported too.
    if (size.x > 0 && size.y > 0 && size.z > 0) return {};
    return "size must be positive, got [" + std::to_string(size.x) + ", " + std::to_string(size.y) + ", " +
           std::to_string(size.z) + "]";
}

}  // namespace engine
