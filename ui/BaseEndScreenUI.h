#pragma once
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/BaseUIBehaviour.h"

namespace engine {
class Button;
}

namespace Morvel::UI {

// An end-of-level screen that fades in and out through the canvas group on its own object.
// It starts invisible; hiding fades it out and deactivates `content` when the fade ends. Showing
// it while a fade-out still runs stops that fade, so the screen just shown stays up. The screen's
// button, if it has one, is live while it shows and goes dead the moment it starts hiding, so a
// second tap during the fade-out does nothing.
class BaseEndScreenUI : public BaseUIBehaviour {
public:
    float fadeTime = 0.5f;  // seconds, for the fade in and the fade out
    ENGINE_FIELDS_EXTEND(BaseEndScreenUI, BaseUIBehaviour, fadeTime)

    void Init() override;
    void Show() override;
    void Hide() override;

    void Awake() override;

protected:
    virtual engine::Button* ScreenButton() const { return nullptr; }

private:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Tween fade;  // the fade last started; a newer one replaces it
};

}  // namespace Morvel::UI
