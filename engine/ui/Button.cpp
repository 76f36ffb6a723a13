/*
 * Keeps a button's tint in step with its state and runs its click actions. Pointer events and
 * SetInteractable change pressed_ or interactable, then RefreshTint picks the colour; LateUpdate
 * repeats that choice each frame.
 */
#include "engine/ui/Button.h"

#include "engine/audio/Audio.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::Awake() {
    EnsureRectTransform(*this);
    if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
    RefreshTint();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    if (!on) pressed_ = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    // Without a RectTransform there is no group chain to ask, so only the button's own flag
    // counts.
    return interactable && (!rect || CanvasGroup::ChainInteractable(*rect));
}

void Button::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Not interactable wins over pressed, so a button blocked while held shows disabledColor.
    g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (!clickSound.empty()) Audio::Get().Play(clickSound);
    for (const MethodCall& call : onClick) call.Invoke();
    onClick_.Raise();
}

void Button::OnDisable() {
    pressed_ = false;
    RefreshTint();
}

// Canvas groups above may change their interactable flag at any time.
void Button::LateUpdate() { RefreshTint(); }

}  // namespace engine
