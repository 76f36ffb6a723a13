/*
 * Fades a canvas group through a single tween handle, so a show and a hide replace each other
 * instead of competing.
 */
#include "ui/BaseEndScreenUI.h"

#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"

namespace Morvel::UI {

void BaseEndScreenUI::Awake() { canvasGroup = GetComponent<engine::CanvasGroup>(); }

void BaseEndScreenUI::Init() {
    // With hideOnInit set, this reaches the Hide override below, which already needs the
    // canvasGroup found in Awake.
    BaseUIBehaviour::Init();
    canvasGroup->SetAlpha(0.0f);
}

void BaseEndScreenUI::Show() {
    // A fade-out left running would deactivate the content when it completed.
    fade.Kill();
    BaseUIBehaviour::Show();
    fade = engine::Tweens::Fade(*canvasGroup, 1.0f, fadeTime);
    if (engine::Button* button = ScreenButton()) button->SetInteractable(true);
}

void BaseEndScreenUI::Hide() {
    fade.Kill();
    engine::Ref<BaseEndScreenUI> self(this);
    fade = engine::Tweens::Fade(*canvasGroup, 0.0f, fadeTime).OnComplete([self] {
        // The qualified call deactivates the content directly; a virtual call would start another
        // fade.
        if (self) self->BaseUIBehaviour::Hide();
    });
    if (engine::Button* button = ScreenButton()) button->SetInteractable(false);
}

}  // namespace Morvel::UI
