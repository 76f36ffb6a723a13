#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/assets/ContentError.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Distance kept between the capsule and the surfaces it stops at.
constexpr float kGap = 0.005f;
// How far past an edge, and how far above and below it, the top of a ledge is looked for.
constexpr float kLedgeReach = 0.05f;
constexpr float kLedgeProbe = 0.1f;
// Normals at least this upright are level ground.
constexpr float kLevel = 0.999f;
// How far a reported contact point may lie from the true one (shape margins).
constexpr float kContactSlack = 0.05f;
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

bool CharacterController::SweepTo(Vector3& pos, Vector3 delta, Contact& contact) {
    PhysicsWorld::SweepHit h;
    if (!world_->SweepController(*this, pos, pos + delta, h)) {
        pos = pos + delta;
        return false;
    }
    contact = {h.normal, h.point, delta * (1.0f - h.fraction)};
    pos = pos + delta * h.fraction + h.normal * kGap;
    return true;
}

Vector3 CharacterController::SlideAlong(Vector3 from, Vector3 delta, int iterations, float* lowestSteep) {
    const float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);
    Vector3 pos = from;
    Vector3 remaining = delta;
    for (int i = 0; i < iterations && remaining.SqrMagnitude() > 1e-12f; ++i) {
        Contact contact;
        if (!SweepTo(pos, remaining, contact)) break;
        Vector3 normal = contact.normal;
        if (normal.y >= walkable) grounded_ = true;
        // Walking, a surface too steep to stand on (a wall, or the edge of one under the rounded
        // bottom) is an upright wall: sliding along its real normal would lift the capsule over it.
        if (lowestSteep && normal.y < walkable) {
            *lowestSteep = std::min(*lowestSteep, contact.point.y);
            const Vector3 across{normal.x, 0.0f, normal.z};
            if (normal.y > 0 && across.SqrMagnitude() > 1e-8f) normal = across.Normalized();
        }
        // Keep the part of the move along the surface, never turning back against the request.
        remaining = contact.left - normal * Vector3::Dot(contact.left, normal);
        if (Vector3::Dot(remaining, delta) <= 0) break;
    }
    return pos;
}

bool CharacterController::LedgeTop(Vector3 point, Vector3 centre, float& top) {
    const Vector3 outward{point.x - centre.x, 0.0f, point.z - centre.z};
    if (outward.SqrMagnitude() < 1e-10f) return false;
    const Vector3 past = point + outward.Normalized() * kLedgeReach;
    PhysicsWorld::SweepHit h;
    if (!world_->RaycastController(*this, past + Vector3::Up() * kLedgeProbe, past - Vector3::Up() * kLedgeProbe, h) ||
        h.fraction <= 0 || h.normal.y < std::cos(slopeLimit * Mathf::Deg2Rad))
        return false;
    top = h.point.y;
    return true;
}

bool CharacterController::StepAcross(Vector3 start, Vector3 horizontal, float up, float down, Vector3& end) {
    Contact contact;
    Vector3 pos = start;
    SweepTo(pos, {0.0f, up + stepOffset, 0.0f}, contact);
    const float jumped = std::min(pos.y - start.y, up);
    float lowestSteep = std::numeric_limits<float>::max();
    pos = SlideAlong(pos, horizontal, 4, &lowestSteep);
    // Back down to the height the move asked for, and on by the fall it asked for.
    const float fall = pos.y - start.y - jumped + down;
    if (fall <= 0 || !SweepTo(pos, {0.0f, -fall, 0.0f}, contact)) return false;
    // It must land on walkable ground no higher than the step above where it stood. Level
    // ground is where the capsule's bottom rests; anything else (a slope, the edge of a
    // ledge under the rounded bottom) is measured by the surface just past the contact.
    const float bottom = BottomOffset();
    float ground = pos.y - bottom;
    if (contact.normal.y < kLevel && !LedgeTop(contact.point, pos, ground)) return false;
    if (ground - (start.y - bottom) > up + stepOffset + kGap) return false;
    end = pos;
    return true;
}

Vector3 CharacterController::MoveWithoutStep(Vector3 start, Vector3 horizontal, float up, float down,
                                             float& lowestSteep) {
    const float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);
    Contact contact;
    Vector3 pos = start;
    if (up > 0) SweepTo(pos, {0.0f, up, 0.0f}, contact);
    if (horizontal.SqrMagnitude() > 1e-12f) pos = SlideAlong(pos, horizontal, 4, &lowestSteep);
    if (down > 0 && SweepTo(pos, {0.0f, -down, 0.0f}, contact)) {
        if (contact.normal.y >= walkable)
            grounded_ = true;
        else
            pos = SlideAlong(pos, contact.left, 2, nullptr);  // too steep to stand on: slide down it
    }
    return pos;
}

void CharacterController::Move(Vector3 displacement) {
    if (!world_) return;
    world_->SyncTransforms();
    const float walkable = std::cos(slopeLimit * Mathf::Deg2Rad);
    const Vector3 start = CapsuleCentre();
    const Vector3 horizontal{displacement.x, 0.0f, displacement.z};
    const float up = std::max(displacement.y, 0.0f);
    const float down = std::max(-displacement.y, 0.0f);
    const bool wasGrounded = grounded_;

    grounded_ = false;
    float lowestSteep = std::numeric_limits<float>::max();
    Vector3 pos = MoveWithoutStep(start, horizontal, up, down, lowestSteep);
    // Walking on ground into something too steep that may be a step (its contact no higher than
    // stepOffset above the feet, with room for the contact's imprecision): up by the step,
    // across, and down onto the ledge, kept only where that lands on one.
    const float feet = start.y - BottomOffset();
    if (wasGrounded && stepOffset > 0 && lowestSteep <= feet + stepOffset + kContactSlack) {
        Vector3 stepped;
        const bool groundedWithoutStep = grounded_;
        grounded_ = false;
        if (StepAcross(start, horizontal, up, down, stepped)) {
            pos = stepped;
            grounded_ = true;
        } else {
            grounded_ = groundedWithoutStep;
        }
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

float CharacterController::BottomOffset() const { return std::max(height * 0.5f, radius) + kGap; }

}  // namespace engine
