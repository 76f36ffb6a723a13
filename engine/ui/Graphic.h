#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class RectTransform;
struct UiDrawList;

// Something drawn on a canvas: a colour and whether it can be hit by the pointer. The colour
// drawn is colour x tint (the tint is set by a button for its pressed and disabled looks),
// with the alpha of every canvas group above multiplied in.
class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool on) { raycastTarget = on; }
    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    RectTransform& GetRectTransform() const { return *rect_; }
    // Appends this graphic's triangles in world space (screen pixels under a screen-space canvas)
    // with the colour to draw.
    virtual void Draw(UiDrawList& list, Color drawColor) = 0;

    void Awake() override;
    void OnDestroy() override;

    ENGINE_FIELDS(Graphic, color, raycastTarget)

protected:
    Color color = Color::White();
    bool raycastTarget = true;  // false: the pointer passes through

private:
    RectTransform* rect_ = nullptr;
    Color tint_ = Color::White();
};

}  // namespace engine
