#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Runtime;
class Canvas;
class Graphic;
class RectTransform;

// Lays out the canvases and delivers the primary pointer to UI targets, once a frame after
// LateUpdate (frame step 8):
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
    explicit EventSystem(Runtime& runtime);
    // The running engine's event system (created on first use); null without a runtime.
    static EventSystem* Current();

    float dragThreshold = 10.0f;

    // The object the last press selected (an input field takes the focus this way), or null.
    SceneObject* Selected() const { return selected_.Get(); }
    void SetSelected(SceneObject* object);

    // The topmost raycast target under a screen point, or null.
    Graphic* Raycast(Vector2 screenPoint);

    // Fits every root canvas to the screen and lays out the rectangles (done each frame before
    // dispatch; call it after moving things when positions are needed at once).
    void UpdateLayout();
    // This frame's UI geometry (the renderer calls it in its render pass).
    const UiDrawList& BuildDrawList();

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
    void CollectElements();
    void Collect(RectTransform& rect, float alpha, bool blocks);
    void Dispatch();
    template <class Handler>
    static Component* FindHandler(SceneObject* from);

    Runtime& runtime_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Element> elements_;
    UiDrawList drawList_;

    Ref<Component> pressed_;   // received the down (or handles up/click on that chain)
    Ref<Component> dragging_;  // nearest drag handler of the press
    Ref<SceneObject> selected_;
    bool pointerDown_ = false;
    bool dragStarted_ = false;
    Vector2 pressPosition_;
    Vector2 lastDragPosition_;
};

}  // namespace engine
