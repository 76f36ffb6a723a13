/*
 * Turns level, finale and tap events into playing or stopping the first two tutorial items. A
 * loaded level plays the start item, and the first accepted tap stops it and raises StartRun; the
 * finale's start and stop show and hide the tap item. The subscriptions made in Start are undone
 * in OnDestroy through the same stored references.
 */
#include "ui/TutorialController.h"

#include "engine/assets/ContentError.h"
#include "engine/input/Input.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"

namespace Morvel::UI {

// The controller drives the first two items; a shorter list cannot be played. The scene loader
// turns the exception into a load error naming the file and the object.
void TutorialController::OnValidate() {
    if (tutorialItems.size() < 2)
        throw engine::InvalidFieldError("TutorialController.tutorialItems",
                                        "needs at least two items (the start and the tap tutorial)");
}

void TutorialController::Start() {
    game = GameC::Instance();
    if (game) {
        game->OnLevelLoaded.Subscribe(this, &TutorialController::ShowStartTutorial);
        game->OnLevelStartLoading.Subscribe(this, &TutorialController::OnLevelStartLoading);
    }
    finale = FinaleController::Instance();
    if (finale) {
        finale->OnStartFinale.Subscribe(this, &TutorialController::ShowTapTutorial);
        finale->OnStopFinale.Subscribe(this, &TutorialController::HideTapTutorial);
    }
    // Items past the second are hidden here too, and nothing in this class plays them.
    for (const engine::Ref<TutorialItem>& item : tutorialItems)
        if (item) item->Stop();
}

void TutorialController::Update() {
    // A press made while the fader covers the level is dropped, not held for later, so the player
    // has to press again.
    if (engine::Input::GetMouseButtonDown(0) && !(fader && fader->Covering())) HideStartTutorial();
}

void TutorialController::OnDestroy() {
    if (game) {
        game->OnLevelLoaded.Unsubscribe(this, &TutorialController::ShowStartTutorial);
        game->OnLevelStartLoading.Unsubscribe(this, &TutorialController::OnLevelStartLoading);
    }
    if (finale) {
        finale->OnStartFinale.Unsubscribe(this, &TutorialController::ShowTapTutorial);
        finale->OnStopFinale.Unsubscribe(this, &TutorialController::HideTapTutorial);
    }
}

// Gives null both for an index past the end and for an unset reference, so callers need only one
// check.
TutorialItem* TutorialController::Item(size_t index) const {
    return index < tutorialItems.size() ? tutorialItems[index].Get() : nullptr;
}

void TutorialController::ShowStartTutorial(int /*levelNumber*/) {
    if (TutorialItem* item = Item(0)) item->Play();
}

void TutorialController::HideStartTutorial() {
    TutorialItem* item = Item(0);
    // This runs on each accepted press, so the active check keeps StartRun from being raised again
    // once the start item is hidden.
    if (!item || !item->Owner().ActiveSelf()) return;
    item->Stop();
    if (game) game->StartRun.Raise();
}

void TutorialController::ShowTapTutorial() {
    if (TutorialItem* item = Item(1)) item->Play();
}

void TutorialController::HideTapTutorial() {
    if (TutorialItem* item = Item(1)) item->Stop();
}

// The finale's timer runs on into the next level; only its hand goes now.
void TutorialController::OnLevelStartLoading(int) { HideTapTutorial(); }

}  // namespace Morvel::UI
