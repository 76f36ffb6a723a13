/*
 * Connects the tap bar to the finale: its start and stop events show and hide the panel, and each
 * power update sets the fill. Without a finale the panel still gets its base set-up.
 */
#include "ui/FinalUI.h"

#include "finale/FinaleController.h"

namespace Morvel::UI {

void FinalUI::Start() {
    BaseUIBehaviour::Start();
    finale = FinaleController::Instance();
    if (!finale) return;
    // The cast makes the subscriber's type match the base method; OnDestroy must pass the same
    // pair to undo it.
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
    BaseUIBehaviour::OnDestroy();
}

void FinalUI::SetBarFill(float value) { tapProgress->SetFillAmount(value); }

ENGINE_REGISTER_COMPONENT(FinalUI);

}  // namespace Morvel::UI
