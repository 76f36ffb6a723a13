#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Runtime;
class Canvas;
class Graphic;
class RectTransform;

// Lays out the canvases and delivers the primary pointer to the UI targets of the screen-space
// canvases, once a frame after LateUpdate (frame step 8):
// - pointer-down goes to the topmost raycast target under the pointer (canvases by sorting
//   order, then later siblings over earlier ones; subtrees whose canvas group blocks no raycasts
//   are passed through), to the nearest object on its parent chain with a pointer-down handler;
// - pointer-up goes to the object that received the down, wherever the pointer is; a click
//   follows when the pointer is released over that same object's click handler;
// - drag goes to the nearest drag handler on the chain of the pressed target, once the pointer
//   has moved dragThreshold pixels from where it went down, then each frame it moves, with the
//   delta since the previous drag notification.
// A target destroyed while pressed simply gets nothing more.
class EventSystem final : public EngineSystem {
public:
    static constexpr int kFrameOrder = 800;  // see EngineSystem
    explicit EventSystem(Runtime& runtime);
    // The running engine's event system (created on first use); null without a runtime.
    static EventSystem* Current();

    float dragThreshold = 10.0f;

    // The object the last press selected (an input field takes the focus this way), or null.
    SceneObject* Selected() const { return selected_.Get(); }
    void SetSelected(SceneObject* object);

    // The topmost raycast target under a screen point as the canvases stand now (laid out and
    // gathered afresh, so a query between two dispatches sees no graphic destroyed since), or
    // null.
    Graphic* Raycast(Vector2 screenPoint);

    // Fits every root canvas to the screen and lays out the rectangles (done each frame before
    // dispatch; call it after moving things when positions are needed at once).
    void UpdateLayout();
    // This frame's geometry of the screen-space canvases (the renderer calls it once a frame,
    // after the scene).
    const UiDrawList& BuildDrawList();
    // This frame's geometry of the world-space canvases, in world units, for a camera at `eye`
    // looking along `forward`: canvases whose centre lies farther along `forward` come first
    // (the renderer calls it for every camera, after the scene's opaque and transparent meshes).
    const UiDrawList& BuildWorldDrawList(Vector3 eye, Vector3 forward);

    void AfterLateUpdate() override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    // A graphic in draw order with what the canvas groups above it say.
    struct Element {
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
    };
    struct WorldCanvas {
        float distance;
        Canvas* canvas;
    };
    void CollectElements();
    // The topmost target among the elements gathered last.
    Graphic* TopmostTarget(Vector2 screenPoint) const;
    static void Collect(RectTransform& rect, float alpha, bool blocks, std::vector<Element>& out);
    static void DrawElements(const std::vector<Element>& elements, UiDrawList& list);
    void Dispatch();
    template <class Handler>
    static Component* FindHandler(SceneObject* from);

    Runtime& runtime_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Element> elements_;
    UiDrawList drawList_;
    std::vector<WorldCanvas> worldCanvases_;
    std::vector<Element> worldElements_;
    UiDrawList worldDrawList_;

    Ref<Component> pressed_;   // received the down (or handles up/click on that chain)
    Ref<Component> dragging_;  // nearest drag handler of the press
    Ref<SceneObject> selected_;
    bool pointerDown_ = false;
    bool dragStarted_ = false;
    Vector2 pressPosition_;
    Vector2 lastDragPosition_;
};

}  // namespace engine
