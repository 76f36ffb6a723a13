#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule moved by Move(displacement): it stops at non-trigger colliders and slides
// along them, climbs steps up to `stepOffset` while on ground (taller edges are walls) and
// reports whether it stands on ground no steeper than `slopeLimit` degrees. It is not pushed by
// the simulation; dynamic bodies bump into it. As a collider it takes part in trigger
// notifications.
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
    struct Contact {
        Vector3 normal;
        Vector3 point;
        Vector3 left;  // the part of the move not made
    };
    // Moves `pos` (the capsule centre) along `delta`, stopping at the first obstacle; true when
    // it met one, described by `contact`.
    bool SweepTo(Vector3& pos, Vector3 delta, Contact& contact);
    // Slides along what it meets. Walking (`lowestSteep` given), surfaces too steep to stand on
    // are upright walls, so their edges cannot lift the capsule, and the lowest height at which
    // it met one is kept in *lowestSteep.
    Vector3 SlideAlong(Vector3 from, Vector3 delta, int iterations, float* lowestSteep);
    // Up by the step, across, down onto walkable ground at most stepOffset above where the
    // capsule's bottom started: true with `end` set, or false where no such ledge is reached.
    bool StepAcross(Vector3 start, Vector3 horizontal, float up, float down, Vector3& end);
    // The height of the walkable surface just past a contact at `point`, seen from the capsule
    // centre; false when there is none.
    bool LedgeTop(Vector3 point, Vector3 centre, float& top);
    // Up by `up`, across, down by `down`, keeping the lowest steep contact of the way across.
    Vector3 MoveWithoutStep(Vector3 start, Vector3 horizontal, float up, float down, float& lowestSteep);
    // From the capsule centre down to where its bottom rests.
    float BottomOffset() const;
    Vector3 CapsuleCentre() const;

    float radius = 0.5f;       // world units
    float height = 2.0f;       // world units, end to end, caps included
    float skinWidth = 0.08f;   // world units of gap kept to what it touches
    float stepOffset = 0.3f;   // world units
    float slopeLimit = 45.0f;  // degrees from level
    bool grounded_ = false;
    Vector3 velocity_;
};

}  // namespace engine
