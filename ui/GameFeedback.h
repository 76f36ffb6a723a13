#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "ui/FeedbackCue.h"

class FinaleController;
class GameC;

namespace Morvel::UI {

// The sounds and haptic taps of the moments the game announces: every finale tap that counts,
// the boss crashing into the wall, and the end of a level. A level is lost at the moment the
// character dies, which is also when the lose screen comes up, so one cue serves both; a won
// level brings up the win screen. Moments that show as an effect (poofs, portal bursts, the
// boss's launch) carry their cue on the effect instead (FeedbackOnPlay).
class GameFeedback : public engine::Component {
public:
    FeedbackCue finaleTap;  // a tap of the finale has added hit power
    FeedbackCue wallHit;    // the boss has hit the wall
    FeedbackCue levelWon;   // the win screen comes up
    FeedbackCue levelLost;  // the character has died; the lose screen comes up
    ENGINE_FIELDS(GameFeedback, finaleTap, wallHit, levelWon, levelLost)

    void Start() override;
    void OnDestroy() override;

private:
    void OnFinaleTap();
    void OnWallHit();
    void OnLevelEnd(bool playerWin);

    engine::Ref<GameC> game;               // whose level end and wall hit are listened to
    engine::Ref<FinaleController> finale;  // whose taps are listened to
};

}  // namespace Morvel::UI
