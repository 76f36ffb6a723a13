#pragma once
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/MethodCall.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

// A tappable element. A click is a press and a release over the same button while it is
// interactable (its own flag and every canvas group above); the click listeners are then
// called in the order they subscribed. The target graphic (the object's own graphic by default)
// is tinted normalColor, pressedColor while held, or disabledColor when not interactable.
// A click plays clickSound (a sound name, "" for none), makes the calls of onClick written in
// content, then calls the listeners added by code.
class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    Event<>& OnClick() { return onClick_; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool on);
    // Its own flag and the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    Graphic* TargetGraphic() const { return targetGraphic.Get(); }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    ENGINE_FIELDS(Button, interactable, targetGraphic, normalColor, pressedColor, disabledColor, onClick, clickSound)

private:
    void RefreshTint();

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the object's own graphic
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<MethodCall> onClick;  // made in list order on every click
    std::string clickSound;           // a sound name; "" for none

    Event<> onClick_;
    bool pressed_ = false;
};

}  // namespace engine
