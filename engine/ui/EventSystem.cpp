/*
 * Lays out the registered canvases, flattens their trees into lists of graphics, and uses those
 * lists for pointer input and drawing. AfterLateUpdate runs layout, collection and dispatch in
 * that order, because Dispatch tests hits against elements_ as last collected. Screen-space
 * elements are stored back to front: drawing reads them forwards, hit testing backwards.
 * World-space canvases have lists of their own, filled when BuildWorldDrawList is called, and get
 * no pointer events. A press is remembered across frames until its release.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/DeviceInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr size_t kReserve = 1024;
constexpr size_t kWorldReserve = 256;
}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) {
    canvases_.reserve(16);
    sorted_.reserve(16);
    elements_.reserve(kReserve);
    // Room for four vertices and six indices per element, so 1024 elements reserve 4096 and 6144;
    // beyond that the vectors still grow.
    drawList_.vertices.reserve(kReserve * 4);
    drawList_.indices.reserve(kReserve * 6);
    drawList_.batches.reserve(kReserve);
    worldCanvases_.reserve(16);
    worldElements_.reserve(kWorldReserve);
    worldDrawList_.vertices.reserve(kWorldReserve * 4);
    worldDrawList_.indices.reserve(kWorldReserve * 6);
    worldDrawList_.batches.reserve(kWorldReserve);
}

EventSystem* EventSystem::Current() {
    Runtime* r = Runtime::Current();
    return r ? &r->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::SetSelected(SceneObject* object) { selected_.Reset(object); }

void EventSystem::Register(Canvas& canvas) {
    // The check keeps a canvas that registers twice from being laid out and drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void EventSystem::Unregister(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void EventSystem::UpdateLayout() {
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (Canvas* c : canvases_)
        if (c->IsRoot()) c->UpdateLayout(screen);
}

// Walks depth first, a parent ahead of its children, so children land later in the list and draw
// on top. Alpha multiplies downwards: a group at 0.5 inside another at 0.5 yields 0.25. Once
// blocks is false, no deeper group can turn it back on.
void EventSystem::Collect(RectTransform& rect, float alpha, bool blocks, std::vector<Element>& out) {
    if (!rect.Owner().ActiveInHierarchy()) return;
    if (const CanvasGroup* g = rect.AttachedGroup(); g && g->IsActiveAndEnabled()) {
        alpha *= g->Alpha();
        blocks = blocks && g->BlocksRaycasts();
    }
    if (Graphic* g = rect.AttachedGraphic(); g && g->IsActiveAndEnabled()) out.push_back({g, alpha, blocks});
    for (size_t i = 0; i < rect.ChildCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&rect.Child(i))) Collect(*child, alpha, blocks, out);
}

void EventSystem::CollectElements() {
    sorted_.clear();
    for (Canvas* c : canvases_)
        if (c->IsRoot() && !c->IsWorldSpace()) sorted_.push_back(c);
    // A stable insertion sort: few canvases, and no buffer allocated as std::stable_sort would.
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j - 1]->SortingOrder() > sorted_[j]->SortingOrder(); --j)
            std::swap(sorted_[j - 1], sorted_[j]);
    elements_.clear();
    for (Canvas* c : sorted_) Collect(c->GetRectTransform(), 1.0f, true, elements_);
}

Graphic* EventSystem::Raycast(Vector2 point) {
    UpdateLayout();
    CollectElements();
    return TopmostTarget(point);
}

Graphic* EventSystem::TopmostTarget(Vector2 point) const {
    // Runs from the end, since the element drawn last lies on top; the decrement inside the
    // condition lets the unsigned index stop after 0.
    for (size_t i = elements_.size(); i-- > 0;) {
        const Element& e = elements_[i];
        if (!e.blocksRaycasts || !e.graphic->RaycastTarget()) continue;
        if (e.graphic->GetRectTransform().ContainsScreenPoint(point)) return e.graphic;
    }
    return nullptr;
}

template <class Handler>
Component* EventSystem::FindHandler(SceneObject* from) {
    // Climbs from the hit object towards the root, so a press on a label can reach the button that
    // holds it.
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject& o = t->Owner();
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (c.IsActiveAndEnabled() && dynamic_cast<Handler*>(&c)) return &c;
        }
    }
    return nullptr;
}

void EventSystem::Dispatch() {
    DeviceInput& input = runtime_.GetSystem<DeviceInput>();
    const Vector2 position = input.MousePosition();
    if (input.MouseButtonDown()) {
        Graphic* hit = TopmostTarget(position);
        SceneObject* target = hit ? &hit->Owner() : nullptr;
        PointerEventData event{position, {}, position, false};
        pressPosition_ = lastDragPosition_ = position;
        pointerDown_ = true;
        dragStarted_ = false;
        // The component found here decides which object owns the press, so an object that handles
        // only clicks or releases can be pressed too.
        Component* down = FindHandler<IPointerDownHandler>(target);
        if (!down) down = FindHandler<IPointerClickHandler>(target);
        if (!down) down = FindHandler<IPointerUpHandler>(target);
        pressed_.Reset(down);
        dragging_.Reset(FindHandler<IDragHandler>(target));
        // A press moves the selection; a text field pressed now asks for text input again.
        selected_.Reset(down ? &down->Owner() : nullptr);
        runtime_.GetSystem<DeviceInput>().SetTextInputWanted(false);
        if (auto* h = dynamic_cast<IPointerDownHandler*>(down)) h->OnPointerDown(event);
    }
    // The press branch falls through to here, so a press and a release in one frame are both
    // handled.
    if (!pointerDown_) return;
    // The drag comes before the release of the same frame, so no movement is lost.
    if (Component* drag = dragging_.Get(); drag && drag->IsActiveAndEnabled()) {
        if (!dragStarted_ && (position - pressPosition_).SqrMagnitude() >= dragThreshold * dragThreshold)
            dragStarted_ = true;
        if (dragStarted_ && position != lastDragPosition_) {
            // lastDragPosition_ starts at the press point, so the first drag event includes the
            // distance covered before the threshold was reached. Pressed at x 100 with a threshold
            // of 10, moves to 104 and then 112 give one event with a delta of 12.
            PointerEventData event{position, position - lastDragPosition_, pressPosition_, true};
            lastDragPosition_ = position;
            dynamic_cast<IDragHandler*>(drag)->OnDrag(event);
        }
    }
    if (input.MouseButtonUp()) {
        pointerDown_ = false;
        PointerEventData event{position, {}, pressPosition_, dragStarted_};
        Component* pressed = pressed_.Get();
        // Cleared before the release handlers run, so the press is already over when OnPointerUp
        // or OnPointerClick is called.
        pressed_.Reset();
        dragging_.Reset();
        if (!pressed) return;  // destroyed while held, or the press hit nothing
        SceneObject& pressedObject = pressed->Owner();
        for (size_t i = 0; i < pressedObject.ComponentCount(); ++i) {
            Component& c = pressedObject.ComponentAt(i);
            if (auto* h = dynamic_cast<IPointerUpHandler*>(&c); h && c.IsActiveAndEnabled()) h->OnPointerUp(event);
        }
        // A click needs the nearest click handler under the release point to sit on the pressed
        // object. A drag does not cancel it; the handler can tell from the event's last value.
        Graphic* hit = TopmostTarget(position);
        Component* click = FindHandler<IPointerClickHandler>(hit ? &hit->Owner() : nullptr);
        if (click && &click->Owner() == &pressedObject && click->IsActiveAndEnabled())
            dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(event);
    }
}

void EventSystem::AfterLateUpdate() {
    UpdateLayout();
    CollectElements();
    Dispatch();
}

void EventSystem::DrawElements(const std::vector<Element>& elements, UiDrawList& list) {
    for (const Element& e : elements) {
        Color c = e.graphic->GetColor();
        Color tint = e.graphic->Tint();
        Color draw{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * e.alpha};
        // Fully transparent elements add nothing to the draw list, yet hit testing still considers
        // them.
        if (draw.a <= 0.0f) continue;
        e.graphic->Draw(list, draw);
    }
}

const UiDrawList& EventSystem::BuildDrawList() {
    // Repeated here so that changes made by pointer handlers since AfterLateUpdate are drawn.
    UpdateLayout();
    CollectElements();
    drawList_.Clear();
    DrawElements(elements_, drawList_);
    return drawList_;
}

const UiDrawList& EventSystem::BuildWorldDrawList(Vector3 eye, Vector3 forward) {
    worldCanvases_.clear();
    for (Canvas* c : canvases_) {
        if (!c->IsRoot() || !c->IsWorldSpace()) continue;
        c->GetRectTransform().LayoutTree();
        const auto corners = c->GetRectTransform().WorldCorners();
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        // Depth along the view direction, not straight-line distance: with the eye at the origin
        // looking down +z, a canvas centred at (3, 0, 4) gets 4, not 5.
        worldCanvases_.push_back({Vector3::Dot(centre - eye, forward), c});
    }
    // Far to near; a stable insertion sort keeps equal distances in the order of enabling.
    for (size_t i = 1; i < worldCanvases_.size(); ++i)
        for (size_t j = i; j > 0 && worldCanvases_[j - 1].distance < worldCanvases_[j].distance; --j)
            std::swap(worldCanvases_[j - 1], worldCanvases_[j]);
    worldElements_.clear();
    for (const WorldCanvas& w : worldCanvases_) Collect(w.canvas->GetRectTransform(), 1.0f, false, worldElements_);
    worldDrawList_.Clear();
    DrawElements(worldElements_, worldDrawList_);
    return worldDrawList_;
}

}  // namespace engine
