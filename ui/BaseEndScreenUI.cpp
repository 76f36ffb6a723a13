#include "ui/BaseEndScreenUI.h"

#include "engine/tween/UiTweens.h"

namespace Morvel::UI {

void BaseEndScreenUI::Awake() { canvasGroup = GetComponent<engine::CanvasGroup>(); }

void BaseEndScreenUI::Init() {
    if (hideOnInit) Hide();
    canvasGroup->SetAlpha(0.0f);
}

void BaseEndScreenUI::Show() {
    fade.Kill();
    BaseUIBehaviour::Show();
    fade = engine::Tweens::Fade(*canvasGroup, 1.0f, fadeTime);
}

void BaseEndScreenUI::Hide() {
    fade.Kill();
    engine::Ref<BaseEndScreenUI> self(this);
    fade = engine::Tweens::Fade(*canvasGroup, 0.0f, fadeTime).OnComplete([self] {
        if (self) self->BaseUIBehaviour::Hide();
    });
}

ENGINE_REGISTER_COMPONENT(BaseEndScreenUI);

}  // namespace Morvel::UI
