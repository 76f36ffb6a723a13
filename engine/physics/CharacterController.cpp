#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/assets/ContentError.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterController);

namespace {
// Distance kept between the capsule and the surfaces it stops at.
constexpr float kGap = 0.005f;
}  // namespace

CharacterController::CharacterController() { controller_ = true; }

void CharacterController::SetRadius(float r) {
    radius = r;
    Refresh();
}

void CharacterController::SetHeight(float h) {
    height = h;
    Refresh();
}

Vector3 CharacterController::CapsuleCentre() const { return GetTransform().Position() + center; }

btTransform CharacterController::ShapePose() const { return ToBt(CapsuleCentre(), Quaternion::Identity()); }

std::unique_ptr<btConvexShape> CharacterController::CreateShape(Vector3) const {
    return std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
}

Vector3 CharacterController::LocalExtents() const { return {radius, std::max(height * 0.5f, radius), radius}; }

std::string CharacterController::SizeProblem() const {
    if (!(radius > 0)) return "radius must be positive, got " + std::to_string(radius);
    if (!(height > 0)) return "height must be positive, got " + std::to_string(height);
    return {};
}

void CharacterController::OnValidate() {
    Collider::OnValidate();
    if (skinWidth < 0) throw InvalidFieldError("CharacterController.skinWidth", "skinWidth must not be negative");
    if (stepOffset < 0) throw InvalidFieldError("CharacterController.stepOffset", "stepOffset must not be negative");
    if (slopeLimit < 0 || slopeLimit > 180)
        throw InvalidFieldError("CharacterController.slopeLimit", "slopeLimit must lie between 0 and 180 degrees");
}

Vector3 CharacterController::ClosestPoint(Vector3 point) const {
    const Vector3 c = CapsuleCentre();
    const float half = std::max(height * 0.5f - radius, 0.0f);
    return ClosestPointOnCapsule(point, c - Vector3::Up() * half, c + Vector3::Up() * half, radius);
}

Vector3 CharacterController::SweepTo(Vector3 from, Vector3 delta, Vector3& left, Vector3& normal, bool& hit) {
    PhysicsWorld::SweepHit h;
    hit = world_->SweepController(*this, from, from + delta, h);
    if (!hit) {
        left = Vector3::Zero();
        return from + delta;
    }
    left = delta * (1.0f - h.fraction);
    normal = h.normal;
    return from + delta * h.fraction + normal * kGap;
}

Vector3 CharacterController::SlideAlong(Vector3 from, Vector3 delta, int iterations) {
    const float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);
    Vector3 pos = from;
    Vector3 remaining = delta;
    for (int i = 0; i < iterations && remaining.SqrMagnitude() > 1e-12f; ++i) {
        Vector3 left, normal;
        bool hit = false;
        pos = SweepTo(pos, remaining, left, normal, hit);
        if (!hit) break;
        if (normal.y >= walkable) grounded_ = true;
        // Keep the part of the move along the surface, never turning back against the request.
        remaining = left - normal * Vector3::Dot(left, normal);
        if (Vector3::Dot(remaining, delta) <= 0) break;
    }
    return pos;
}

void CharacterController::Move(Vector3 displacement) {
    if (!world_) return;
    world_->SyncTransforms();
    const float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);
    const Vector3 start = CapsuleCentre();
    Vector3 pos = start;
    grounded_ = false;
    const Vector3 horizontal{displacement.x, 0.0f, displacement.z};
    const bool moving = horizontal.SqrMagnitude() > 1e-12f;
    const float up = std::max(displacement.y, 0.0f);
    const float down = std::max(-displacement.y, 0.0f);
    Vector3 left, normal;
    bool hit = false;

    // Up by the rise asked for plus the step height, across, then back down: low steps are climbed.
    const float rise = up + (moving ? stepOffset : 0.0f);
    if (rise > 0) pos = SweepTo(pos, {0.0f, rise, 0.0f}, left, normal, hit);
    const float risen = pos.y - start.y;
    if (moving) pos = SlideAlong(pos, horizontal, 4);
    const float fall = std::max(risen - up, 0.0f) + down;
    if (fall > 0) {
        pos = SweepTo(pos, {0.0f, -fall, 0.0f}, left, normal, hit);
        if (hit && normal.y >= walkable) grounded_ = true;
        else if (hit) pos = SlideAlong(pos, left, 2);  // too steep to stand on: slide down it
    }
    // Ground within the skin below counts as standing on it.
    if (!grounded_ && up == 0.0f) {
        PhysicsWorld::SweepHit probe;
        if (world_->SweepController(*this, pos, pos - Vector3{0.0f, skinWidth + kGap, 0.0f}, probe) &&
            probe.normal.y >= walkable)
            grounded_ = true;
    }
    const float dt = Time::DeltaTime();
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3::Zero();
    GetTransform().SetPosition(pos - center);
}

}  // namespace engine
