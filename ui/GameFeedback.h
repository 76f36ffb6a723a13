#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/FeedbackCue.h"

class FinaleController;
class GameC;

namespace Morvel::UI {

// The sounds and haptic taps of the moments the game announces: every finale tap that counts,
// the boss crashing into the wall, and the end of a level. A level is lost at the moment the
// character dies: its cue is the hit itself, and the game runs in slow motion for a moment
// after it (the lose screen follows later, LoseUI.showDelay). A won level brings up the win
// screen. Moments that show as an effect (poofs, portal bursts, the boss's launch) carry their
// cue on the effect instead (FeedbackOnPlay).
class GameFeedback : public engine::Component {
public:
    FeedbackCue finaleTap;         // a tap of the finale has added hit power
    FeedbackCue wallHit;           // the boss has hit the wall
    FeedbackCue levelWon;          // the win screen comes up
    FeedbackCue levelLost;         // the character has been hit and died
    float deathTimeScale = 0.3f;   // the game's speed in the slow motion after the deadly hit, 0..1
    float deathSlowMotion = 0.4f;  // seconds of real time the slow motion lasts; 0: none
    ENGINE_FIELDS(GameFeedback, finaleTap, wallHit, levelWon, levelLost, deathTimeScale, deathSlowMotion)

    void Start() override;
    void OnDestroy() override;
    // Refuses a slow-motion speed outside (0, 1] or a negative length.
    void OnValidate() override;

private:
    void OnFinaleTap();
    void OnWallHit();
    void OnLevelEnd(bool playerWin);
    void OnLevelStartLoading(int level);
    engine::Routine SlowMotion();
    void EndSlowMotion();

    engine::Ref<GameC> game;               // whose level events and wall hit are listened to
    engine::Ref<FinaleController> finale;  // whose taps are listened to
    engine::RoutineHandle slowMotion;
    float timeScaleBefore = 1.0f;  // restored when the slow motion ends
};

}  // namespace Morvel::UI
