#pragma once
#include <array>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array names{"ScreenSpace", "WorldSpace"};
};

// The root of a UI tree, drawn in one of two ways:
// - ScreenSpace: its rectangle covers the screen in canvas units: the canvas is scaled by
//   ScaleFactor() from the reference resolution, matching the screen's width (weight 0), height
//   (weight 1) or a blend between them (the logarithmic mean, so a screen twice as wide and half
//   as tall keeps the same scale at weight 0.5). World positions below it are screen pixels.
//   Canvases draw over the scene by sortingOrder (higher on top), then in the order they were
//   enabled, and take pointer input.
// - WorldSpace: a rectangle standing in the scene where its transform puts it, facing its -z
//   (its front is seen by a camera looking down +z). Its size (sizeDelta) and the element
//   sizes are in canvas units; the transform's scale turns them into world units (scale 0.01:
//   100 units make 1 world unit). It is drawn with the scene, hidden behind nearer geometry,
//   canvases farther from the camera first; it takes no pointer input.
class Canvas final : public Component {
public:
    CanvasRenderMode RenderMode() const { return renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode = mode; }
    bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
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

    // Fits a screen-space canvas to the screen, then lays out its tree.
    void UpdateLayout(Vector2 screenSize);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ENGINE_FIELDS(Canvas, renderMode, referenceResolution, matchWidthOrHeight, sortingOrder)

private:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;  // over the screen, or placed in the scene
    Vector2 referenceResolution{720.0f, 1280.0f};                 // canvas units of the screen the layout is made for
    float matchWidthOrHeight = 0.0f;                              // 0..1: 0 follows the width, 1 the height
    int sortingOrder = 0;                                         // higher draws on top
    RectTransform* rect_ = nullptr;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
