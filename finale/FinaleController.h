#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/MonoSingleton.h"

// The tap-power finale at the end of a level. The character hands over the power it collected
// (0..1); for finaleTime seconds every tap adds tapPower to the hit power, which drains
// continuously at powerDecreaseSpeed per second. When the window closes the hit power freezes
// until the next level load. TotalPower = hit power x level power decides how far the boss flies
// and where the wall stands. At most one finale runs per loaded level.
class FinaleController : public MonoSingleton<FinaleController> {
public:
    float finaleTime = 2.0f;          // seconds, length of the tap window
    float tapPower = 0.15f;           // hit power added by one tap
    float powerDecreaseSpeed = 0.3f;  // hit power drained per second of scaled time
    ENGINE_FIELDS(FinaleController, finaleTime, tapPower, powerDecreaseSpeed)

    // A finale has started; listeners run before the level power is stored.
    engine::Event<> OnStartFinale;
    // The tap window has closed; the hit power is frozen from now on.
    engine::Event<> OnStopFinale;
    // Every frame of the tap window, with the new hit power (0..1).
    engine::Event<float> OnHitPowerUpdate;
    // A tap of the tap window has counted (at most one a frame), before the frame's drain.
    engine::Event<> OnTap;

    // Opens the tap window with powerLevel (0..1) as the level power; ignored unless the finale
    // of the current level has not started yet.
    void StartFinale(float powerLevel);

    // Hit power x level power, 0..1.
    float TotalPower() const { return hitPower * levelPower; }
    float HitPower() const { return hitPower; }
    float LevelPower() const { return levelPower; }

    void Start() override;
    void Update() override;

private:
    void SetHitPower(float value);  // stores the value clamped to 0..1
    void OnLevelLoaded(int lvl);
    void StopFinale();
    void UserTap();
    void PowerDecrease();
    engine::Routine FinaleTimer();

    bool finaleStarted = false;  // the tap window is open
    bool canStartFinale = true;  // no finale has started since the last level load
    float levelPower = 0.0f;
    float hitPower = 0.0f;
};
