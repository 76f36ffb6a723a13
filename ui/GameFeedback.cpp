#include "ui/GameFeedback.h"

#include <string>

#include "engine/assets/ContentError.h"
#include "engine/core/Time.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"

namespace Morvel::UI {

void GameFeedback::OnValidate() {
    if (!(deathTimeScale > 0.0f && deathTimeScale <= 1.0f))
        throw engine::InvalidFieldError("GameFeedback.deathTimeScale",
                                        "must be above 0 and at most 1, got " + std::to_string(deathTimeScale));
    if (deathSlowMotion < 0.0f)
        throw engine::InvalidFieldError("GameFeedback.deathSlowMotion",
                                        "must be 0 or more, got " + std::to_string(deathSlowMotion));
}

void GameFeedback::Start() {
    game = GameC::Instance();
    finale = FinaleController::Instance();
    if (game) {
        game->OnLevelEnd.Subscribe(this, &GameFeedback::OnLevelEnd);
        game->OnLevelStartLoading.Subscribe(this, &GameFeedback::OnLevelStartLoading);
        game->WallHit.Subscribe(this, &GameFeedback::OnWallHit);
    }
    if (finale) finale->OnTap.Subscribe(this, &GameFeedback::OnFinaleTap);
}

void GameFeedback::OnDestroy() {
    if (slowMotion.IsRunning()) EndSlowMotion();
    if (game) {
        game->OnLevelEnd.Unsubscribe(this, &GameFeedback::OnLevelEnd);
        game->OnLevelStartLoading.Unsubscribe(this, &GameFeedback::OnLevelStartLoading);
        game->WallHit.Unsubscribe(this, &GameFeedback::OnWallHit);
    }
    if (finale) finale->OnTap.Unsubscribe(this, &GameFeedback::OnFinaleTap);
}

void GameFeedback::OnFinaleTap() { finaleTap.Play(); }

void GameFeedback::OnWallHit() { wallHit.Play(); }

void GameFeedback::OnLevelEnd(bool playerWin) {
    (playerWin ? levelWon : levelLost).Play();
    if (playerWin || deathSlowMotion <= 0.0f || slowMotion.IsRunning()) return;
    timeScaleBefore = engine::Time::TimeScale();
    engine::Time::SetTimeScale(deathTimeScale);
    slowMotion = StartRoutine(SlowMotion());
}

// A level that starts loading (a restart tapped during the slow motion) runs at full speed.
void GameFeedback::OnLevelStartLoading(int /*level*/) {
    if (!slowMotion.IsRunning()) return;
    StopRoutine(slowMotion);
    EndSlowMotion();
}

// A pause that begins meanwhile holds the time scale at 0; the slow motion ends after it.
engine::Routine GameFeedback::SlowMotion() {
    co_await engine::WaitForSecondsRealtime{deathSlowMotion};
    co_await engine::WaitWhile{[] { return engine::Time::TimeScale() == 0.0f; }};
    EndSlowMotion();
}

// Only the slow motion's own speed is undone; a speed someone else has set since is kept.
void GameFeedback::EndSlowMotion() {
    if (engine::Time::TimeScale() == deathTimeScale) engine::Time::SetTimeScale(timeScaleBefore);
}

}  // namespace Morvel::UI
