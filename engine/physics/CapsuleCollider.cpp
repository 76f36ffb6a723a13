/*
 * Turns a radius and a total height into a world-space capsule, once as a Bullet shape and once as
 * plain geometry for nearest-point queries. Both scale the radius by the larger of the x and z
 * scales and the height by the y scale, so the two must be changed together.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleMath.h"

namespace engine {

void CapsuleCollider::SetRadius(float r) {
    radius = r;
    Refresh();
}

void CapsuleCollider::SetHeight(float h) {
    height = h;
    Refresh();
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 point) const {
    const Transform& t = GetTransform();
    const Vector3 s = t.LossyScale();
    const float r = radius * std::max(std::abs(s.x), std::abs(s.z));
    const float half = std::max(height * std::abs(s.y) * 0.5f - r, 0.0f);
    const Vector3 c = t.TransformPoint(center);
    const Vector3 up = t.Up();
    return ClosestPointOnCapsule(point, c - up * half, c + up * half, r);
}

std::unique_ptr<btConvexShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    const float r = radius * std::max(std::abs(scale.x), std::abs(scale.z));
    // Bullet takes the length between the cap centres: height 2 and radius 0.5 at scale 1 give 1.
    // A height below both caps gives 0, a sphere.
    const float cylinder = std::max(height * std::abs(scale.y) - 2.0f * r, 0.0f);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

Vector3 CapsuleCollider::LocalExtents() const { return {radius, std::max(height * 0.5f, radius), radius}; }

std::string CapsuleCollider::SizeProblem() const {
    if (radius <= 0) return "radius must be positive, got " + std::to_string(radius);
    if (height <= 0) return "height must be positive, got " + std::to_string(height);
    return {};
}

}  // namespace engine
