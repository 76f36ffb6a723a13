/*
 * Turns anchors, pivot, offset and size into a local position, and turns a direct move back into
 * an offset. Sizes are computed on demand by climbing the parent rectangles, so a change of size
 * or pivot has to lay out the descendants again. laidOut_ and applying_ let OnTransformChanged
 * tell the layout's own writes from moves made outside it.
 */
#include "engine/ui/RectTransform.h"

#include <memory>

namespace engine {

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin = v;
    LayoutTree();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax = v;
    LayoutTree();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot = v;
    LayoutTree();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition = v;
    // Children are placed from this rectangle's size and pivot, not its position, so they need no
    // new layout.
    ApplyLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta = v;
    LayoutTree();
}

const RectTransform* RectTransform::ParentRect() const { return dynamic_cast<const RectTransform*>(Parent()); }

Vector2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->Size() : Vector2::Zero();
    // With a parent 800 wide, anchors 0.25 to 0.75 and a sizeDelta of -20, the width is 400 - 20 =
    // 380.
    return Vector2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::LocalRect() const {
    Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The point of the anchor region at the pivot fraction, in the parent's local space.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return Vector2::Zero();
    Rect p = parent->LocalRect();
    Vector2 anchor = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    // For a parent 800 wide with pivot 0.5, Min is -400; an anchor fraction of 0.25 then gives
    // -400 + 200 = -200.
    return p.Min() + Vector2::Scale(p.Size(), anchor);
}

void RectTransform::ApplyLayout() {
    Vector2 xy = AnchorReference() + anchoredPosition;
    // Recorded even when the position already matches, because OnTransformChanged compares against
    // it.
    laidOut_ = xy;
    Vector3 local = LocalPosition();
    if (local.x == xy.x && local.y == xy.y) return;
    applying_ = true;
    SetLocalPosition({xy.x, xy.y, local.z});
    applying_ = false;
}

void RectTransform::LayoutTree() {
    ApplyLayout();
    for (size_t i = 0; i < ChildCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&Child(i))) child->LayoutTree();
}

void RectTransform::OnTransformChanged() {
    if (applying_) return;
    // Moved directly (a world or local position, a new parent): the anchored position follows.
    Vector3 local = LocalPosition();
    // A change that leaves x and y alone, such as a rotation, must not alter the anchored
    // position.
    if (local.x == laidOut_.x && local.y == laidOut_.y) return;
    anchoredPosition = Vector2(local.x, local.y) - AnchorReference();
    laidOut_ = {local.x, local.y};
}

void RectTransform::OnValidate() { LayoutTree(); }

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect r = LocalRect();
    const Matrix4x4& m = LocalToWorldMatrix();
    return {m.MultiplyPoint3x4({r.XMin(), r.YMin(), 0}), m.MultiplyPoint3x4({r.XMin(), r.YMax(), 0}),
            m.MultiplyPoint3x4({r.XMax(), r.YMax(), 0}), m.MultiplyPoint3x4({r.XMax(), r.YMin(), 0})};
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
    Rect r = LocalRect();
    // A rectangle of zero size would give four zero cross products below and so accept any point.
    if (r.width <= 0 || r.height <= 0) return false;
    // The rectangle may be rotated or scaled: test against the four edges of its corners.
    auto c = WorldCorners();
    // The sign tells the side of an edge. An inside point has the same side for all four,
    // whichever way the corners wind, so mirrored rectangles work too; a zero, on an edge line,
    // rules nothing out.
    bool hasPositive = false, hasNegative = false;
    for (size_t i = 0; i < 4; ++i) {
        Vector3 a = c[i], b = c[(i + 1) % 4];
        float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        hasPositive = hasPositive || cross > 0;
        hasNegative = hasNegative || cross < 0;
    }
    return !(hasPositive && hasNegative);
}

RectTransform& EnsureRectTransform(Component& component) {
    SceneObject& object = component.Owner();
    if (auto* rect = dynamic_cast<RectTransform*>(&object.GetTransform())) return *rect;
    return *static_cast<RectTransform*>(
        object.ReplaceTransform(std::make_unique<RectTransform>(), typeid(RectTransform)));
}

}  // namespace engine
