#pragma once
#include <array>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class CanvasGroup;
class Canvas;

// The transform of a UI element: a rectangle placed relative to its parent's rectangle.
// Anchors (fractions of the parent rect) give the reference region; the element's pivot sits
// at anchoredPosition from the anchor reference point (the point of the anchor region at the
// pivot fraction); its size is the anchor region's size plus sizeDelta. The x and y of the local
// position follow from these; moving the transform directly (SetPosition) updates
// anchoredPosition. Under a screen-space canvas the world position is in screen pixels
// (origin bottom left).
class RectTransform final : public Transform {
public:
    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 v);
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 v);

    // Width and height of the rectangle in its own (local) units.
    Vector2 Size() const;
    // The rectangle in local space: the pivot is at (0, 0).
    Rect LocalRect() const;
    // Corners in world space (screen pixels under a canvas): bottom-left, top-left, top-right,
    // bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    // Whether a world-space (screen) point lies inside the rectangle.
    bool ContainsScreenPoint(Vector2 point) const;

    // Recomputes the local position from the layout values, and those of the children.
    void LayoutTree();

    // Components that the UI passes look up on every frame, cached here.
    Graphic* AttachedGraphic() const { return graphic_; }
    CanvasGroup* AttachedGroup() const { return group_; }
    Canvas* AttachedCanvas() const { return canvas_; }

    void OnValidate() override;

    ENGINE_FIELDS(RectTransform, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

protected:
    void OnTransformChanged() override;

private:
    friend class Graphic;
    friend class CanvasGroup;
    friend class Canvas;

    Vector2 AnchorReference() const;
    void ApplyLayout();
    const RectTransform* ParentRect() const;

    Vector2 anchorMin{0.5f, 0.5f};      // fraction of the parent rect, 0..1
    Vector2 anchorMax{0.5f, 0.5f};      // fraction of the parent rect, 0..1
    Vector2 pivot{0.5f, 0.5f};          // fraction of its own rect, 0..1
    Vector2 anchoredPosition;           // canvas units; default (0, 0)
    Vector2 sizeDelta{100.0f, 100.0f};  // canvas units

    Vector2 laidOut_;  // the local x, y last written by the layout
    bool applying_ = false;
    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Canvas* canvas_ = nullptr;
};

// The RectTransform of a component's object, swapping the plain transform for one if needed.
RectTransform& EnsureRectTransform(Component& component);

}  // namespace engine
