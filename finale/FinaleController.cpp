#include "finale/FinaleController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/GameC.h"

void FinaleController::Start() {
    if (GameC* game = GameC::Instance()) game->OnLevelLoaded.Subscribe(this, &FinaleController::OnLevelLoaded);
}

// Re-arms for the new level. A timer still running from the previous level is left alone: its
// stop arrives on time and finds the hit power reset.
void FinaleController::OnLevelLoaded(int /*lvl*/) {
    hitPower = 0.0f;
    finaleStarted = false;
    canStartFinale = true;
}

void FinaleController::StartFinale(float powerLevel) {
    if (finaleStarted) return;
    if (!canStartFinale) return;
    OnStartFinale.Raise();
    levelPower = powerLevel;
    finaleStarted = true;
    canStartFinale = false;
    StartRoutine(FinaleTimer());
}

engine::Routine FinaleController::FinaleTimer() {
    co_await engine::WaitForSeconds{finaleTime};
    StopFinale();
}

void FinaleController::StopFinale() {
    finaleStarted = false;
    OnStopFinale.Raise();
}

void FinaleController::Update() {
    if (!finaleStarted) return;
    UserTap();
    PowerDecrease();
    OnHitPowerUpdate.Raise(hitPower);
}

// The engine reports at most one press of the primary pointer per frame.
void FinaleController::UserTap() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    SetHitPower(hitPower + tapPower);
    OnTap.Raise();
}

void FinaleController::PowerDecrease() { SetHitPower(hitPower - powerDecreaseSpeed * engine::Time::DeltaTime()); }

void FinaleController::SetHitPower(float value) { hitPower = std::clamp(value, 0.0f, 1.0f); }
