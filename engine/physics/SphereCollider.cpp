/*
 * Works out a sphere's world radius from the largest absolute scale axis, so the closest-point
 * query and Bullet's shape agree on size.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/Transform.h"

namespace engine {

namespace {
float LargestAxis(Vector3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

void SphereCollider::SetRadius(float r) {
    radius = r;
    Refresh();
}

Vector3 SphereCollider::ClosestPoint(Vector3 point) const {
    const Transform& t = GetTransform();
    const Vector3 c = t.TransformPoint(center);
    const float r = radius * LargestAxis(t.LossyScale());
    const Vector3 d = point - c;
    // A point inside or on the surface is its own closest point. This also keeps a zero-length
    // offset, a point exactly at the centre, away from Normalized.
    if (d.SqrMagnitude() <= r * r) return point;
    return c + d.Normalized() * r;
}

std::unique_ptr<btConvexShape> SphereCollider::CreateShape(Vector3 scale) const {
    return std::make_unique<btSphereShape>(radius * LargestAxis(scale));
}

std::string SphereCollider::SizeProblem() const {
    return radius > 0 ? std::string() : "radius must be positive, got " + std::to_string(radius);
}

}  // namespace engine
