#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// The root of a screen-space UI. Its rectangle covers the screen in canvas units: the canvas is
// scaled by ScaleFactor() from the reference resolution, matching the screen's width (weight 0),
// height (weight 1) or a blend between them (the logarithmic mean, so a screen twice as wide and
// half as tall keeps the same scale at weight 0.5). World positions below it are screen pixels.
// Canvases draw by sortingOrder (higher on top), then in the order they were enabled.
class Canvas final : public Component {
public:
    Vector2 ReferenceResolution() const { return referenceResolution; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(Vector2 screenSize) const;
    float ScaleFactor() const { return scaleFactor_; }
    RectTransform& GetRectTransform() const { return *rect_; }
    // Whether this canvas has no canvas above it (nested canvases lay out as plain elements).
    bool IsRoot() const;

    // Fits the canvas to the screen and lays out its tree.
    void UpdateLayout(Vector2 screenSize);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ENGINE_FIELDS(Canvas, referenceResolution, matchWidthOrHeight, sortingOrder)

private:
    Vector2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;
    RectTransform* rect_ = nullptr;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
