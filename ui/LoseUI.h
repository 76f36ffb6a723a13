#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "ui/BaseEndScreenUI.h"

namespace Morvel::UI {

// The screen of a lost level: one button that plays the same level again. It fades in
// showDelay seconds after the loss, counted in real time while the game is not paused, so the
// fall can be seen first; a level that starts loading in the meantime (a restart from the
// level's interface) calls the screen off.
class LoseUI : public BaseEndScreenUI {
public:
    engine::Ref<engine::Button> restartButton;
    float showDelay = 0.0f;  // seconds from Show to the fade-in; 0: at once
    ENGINE_FIELDS_EXTEND(LoseUI, BaseEndScreenUI, restartButton, showDelay)

    void Init() override;
    void Show() override;
    void Hide() override;
    void OnRestartButtonClicked();

    void OnDestroy() override;

protected:
    engine::Button* ScreenButton() const override { return restartButton.Get(); }

private:
    engine::Routine ShowAfterDelay();
    void OnLevelStartLoading(int level);

    engine::RoutineHandle pendingShow;
};

}  // namespace Morvel::UI
