/*
 * Connects the tap bar to the finale's start, stop and hit-power events in Start, and to the
 * game's level loading in Init. Both showing and hiding switch the content first and then make the
 * calls set in the scene; OnDestroy undoes the subscriptions.
 */
#include "ui/FinalUI.h"

#include "finale/FinaleController.h"
#include "game/GameC.h"

namespace Morvel::UI {

void FinalUI::Start() {
    BaseUIBehaviour::Start();
    finale = FinaleController::Instance();
    // Without a finale the panel is still set up by the game, since the base has already
    // subscribed.
    if (!finale) return;
    // Show and Hide are virtual, so the overrides below run although the base methods are named.
    // OnDestroy repeats the same casts and methods to match these subscriptions.
    finale->OnStartFinale.Subscribe(static_cast<BaseUIBehaviour*>(this), &BaseUIBehaviour::Show);
    finale->OnStopFinale.Subscribe(static_cast<BaseUIBehaviour*>(this), &BaseUIBehaviour::Hide);
    finale->OnHitPowerUpdate.Subscribe(this, &FinalUI::SetBarFill);
}

void FinalUI::OnDestroy() {
    if (finale) {
        finale->OnStartFinale.Unsubscribe(static_cast<BaseUIBehaviour*>(this), &BaseUIBehaviour::Show);
        finale->OnStopFinale.Unsubscribe(static_cast<BaseUIBehaviour*>(this), &BaseUIBehaviour::Hide);
        finale->OnHitPowerUpdate.Unsubscribe(this, &FinalUI::SetBarFill);
    }
    if (GameC* gameC = Game()) gameC->OnLevelStartLoading.Unsubscribe(this, &FinalUI::OnLevelStartLoading);
    BaseUIBehaviour::OnDestroy();
}

void FinalUI::Init() {
    // With hideOnInit set, this runs the Hide override, so the onHide calls are also made once
    // during set-up.
    BaseUIBehaviour::Init();
    if (GameC* gameC = Game()) gameC->OnLevelStartLoading.Subscribe(this, &FinalUI::OnLevelStartLoading);
}

void FinalUI::Show() {
    BaseUIBehaviour::Show();
    for (const engine::MethodCall& call : onShow) call.Invoke();
}

void FinalUI::Hide() {
    BaseUIBehaviour::Hide();
    for (const engine::MethodCall& call : onHide) call.Invoke();
}

// The finale's timer runs on into the next level; only its bar goes now.
void FinalUI::OnLevelStartLoading(int) { Hide(); }

void FinalUI::SetBarFill(float value) { tapProgress->SetFillAmount(value); }

}  // namespace Morvel::UI
