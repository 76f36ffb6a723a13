/*
 * Shows the lose screen after an optional wait run as a routine, whose handle lets a new Show, a
 * Hide or a starting level cancel it.
 */
#include "ui/LoseUI.h"

#include "engine/core/Time.h"
#include "game/GameC.h"

namespace Morvel::UI {

void LoseUI::Init() {
    BaseEndScreenUI::Init();
    restartButton->OnClick().Subscribe(this, &LoseUI::OnRestartButtonClicked);
    if (GameC* gameC = Game()) gameC->OnLevelStartLoading.Subscribe(this, &LoseUI::OnLevelStartLoading);
}

void LoseUI::OnDestroy() {
    BaseEndScreenUI::OnDestroy();
    if (GameC* gameC = Game()) gameC->OnLevelStartLoading.Unsubscribe(this, &LoseUI::OnLevelStartLoading);
}

void LoseUI::Show() {
    // A second Show starts the wait afresh instead of leaving two running.
    StopRoutine(pendingShow);
    if (showDelay <= 0.0f)
        BaseEndScreenUI::Show();
    else
        pendingShow = StartRoutine(ShowAfterDelay());
}

void LoseUI::Hide() {
    StopRoutine(pendingShow);
    BaseEndScreenUI::Hide();
}

engine::Routine LoseUI::ShowAfterDelay() {
    float waited = 0.0f;
    while (waited < showDelay) {
        co_await engine::NextFrame{};
        // Paused frames add nothing; slow motion counts in full, since the delta is unscaled.
        if (engine::Time::TimeScale() > 0.0f) waited += engine::Time::UnscaledDeltaTime();
    }
    // The base version, because this class's own Show would start another wait.
    BaseEndScreenUI::Show();
}

void LoseUI::OnLevelStartLoading(int /*level*/) { StopRoutine(pendingShow); }

void LoseUI::OnRestartButtonClicked() {
    Hide();
    if (GameC* gameC = GameC::Instance()) gameC->RestartLevel();
}

}  // namespace Morvel::UI
