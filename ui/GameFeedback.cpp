/*
 * Routes game and finale events to the cues set in content. Start finds both sources and
 * subscribes, each handler plays one cue, and OnDestroy undoes the subscriptions.
 */
#include "ui/GameFeedback.h"

#include "finale/FinaleController.h"
#include "game/GameC.h"

namespace Morvel::UI {

void GameFeedback::Start() {
    game = GameC::Instance();
    finale = FinaleController::Instance();
    // The two sources are checked separately, so a scene with just one of them still gets that
    // one's cues.
    if (game) {
        game->OnLevelEnd.Subscribe(this, &GameFeedback::OnLevelEnd);
        game->WallHit.Subscribe(this, &GameFeedback::OnWallHit);
    }
    if (finale) finale->OnTap.Subscribe(this, &GameFeedback::OnFinaleTap);
}

void GameFeedback::OnDestroy() {
    if (game) {
        game->OnLevelEnd.Unsubscribe(this, &GameFeedback::OnLevelEnd);
        game->WallHit.Unsubscribe(this, &GameFeedback::OnWallHit);
    }
    if (finale) finale->OnTap.Unsubscribe(this, &GameFeedback::OnFinaleTap);
}

void GameFeedback::OnFinaleTap() { finaleTap.Play(); }

void GameFeedback::OnWallHit() { wallHit.Play(); }

void GameFeedback::OnLevelEnd(bool playerWin) { (playerWin ? levelWon : levelLost).Play(); }

ENGINE_REGISTER_COMPONENT(GameFeedback);

}  // namespace Morvel::UI
