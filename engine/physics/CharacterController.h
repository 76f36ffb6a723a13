#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule moved by Move(displacement): it stops at non-trigger colliders and slides
// along them, climbs steps up to `stepOffset` and reports whether it stands on ground no
// steeper than `slopeLimit` degrees. It is not pushed by the simulation; dynamic bodies bump
// into it. As a collider it takes part in trigger notifications.
class CharacterController : public Collider {
public:
    CharacterController();

    void Move(Vector3 displacement);
    bool IsGrounded() const { return grounded_; }
    // Displacement of the last Move per second of the fixed step.
    Vector3 Velocity() const { return velocity_; }

    float Radius() const { return radius; }
    void SetRadius(float r);
    float Height() const { return height; }
    void SetHeight(float h);
    float SkinWidth() const { return skinWidth; }
    float StepOffset() const { return stepOffset; }
    float SlopeLimit() const { return slopeLimit; }

    Vector3 ClosestPoint(Vector3 point) const override;
    void OnValidate() override;

    ENGINE_FIELDS(CharacterController, center, radius, height, skinWidth, stepOffset, slopeLimit)

protected:
    std::unique_ptr<btConvexShape> CreateShape(Vector3 scale) const override;
    Vector3 LocalExtents() const override;
    std::string SizeProblem() const override;
    btTransform ShapePose() const override;

private:
    // Moves the capsule centre along `delta`, stopping at the first obstacle; returns the hit
    // normal's upward part (or -2 when nothing was hit) and leaves what is left of `delta`.
    Vector3 SweepTo(Vector3 from, Vector3 delta, Vector3& left, Vector3& normal, bool& hit);
    Vector3 SlideAlong(Vector3 from, Vector3 delta, int iterations);
    Vector3 CapsuleCentre() const;

    float radius = 0.5f;
    float height = 2.0f;
    float skinWidth = 0.08f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    bool grounded_ = false;
    Vector3 velocity_;
};

}  // namespace engine
