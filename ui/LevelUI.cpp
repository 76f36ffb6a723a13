/*
 * Keeps the level label and the restart button in step with the loading events of GameC. The start
 * of a load makes the button non-interactable; the loaded event makes it interactable again and
 * writes the number. Clicks and the R key both end in OnRestartButtonClicked, which asks GameC to
 * restart.
 */
#include "ui/LevelUI.h"

#include <fmt/format.h>

#include "engine/assets/ContentError.h"
#include "game/GameC.h"
#include "ui/KeyShortcut.h"

namespace Morvel::UI {

void LevelUI::Init() {
    BaseUIBehaviour::Init();
    restartButton->OnClick().Subscribe(this, &LevelUI::OnRestartButtonClicked);
    if (GameC* gameC = Game()) {
        gameC->OnLevelLoaded.Subscribe(this, &LevelUI::OnLevelLoaded);
        gameC->OnLevelStartLoading.Subscribe(this, &LevelUI::OnLevelStartLoading);
    }
}

void LevelUI::OnDestroy() {
    if (GameC* gameC = Game()) {
        gameC->OnLevelLoaded.Unsubscribe(this, &LevelUI::OnLevelLoaded);
        gameC->OnLevelStartLoading.Unsubscribe(this, &LevelUI::OnLevelStartLoading);
    }
    BaseUIBehaviour::OnDestroy();
}

// This also silences the R key, as ClickOnKey passes over a button that is not interactable.
void LevelUI::OnLevelStartLoading(int) { restartButton->SetInteractable(false); }

void LevelUI::OnLevelLoaded(int levelNumber) {
    restartButton->SetInteractable(true);
    SetLevel(levelNumber);
}

void LevelUI::SetLevel(int levelNumber) { levelText->SetText(fmt::format(fmt::runtime(levelFormat), levelNumber)); }

void LevelUI::OnRestartButtonClicked() {
    if (GameC* gameC = GameC::Instance()) gameC->RestartLevel();
}

void LevelUI::ShowRestartButton() { restartButton->Owner().SetActive(true); }

void LevelUI::HideRestartButton() { restartButton->Owner().SetActive(false); }

void LevelUI::Update() {
    if (restartButton) ClickOnKey(engine::KeyCode::R, *restartButton);
}

// A format the label cannot use is refused when the scene is read, not when a level loads.
void LevelUI::OnValidate() {
    // A trial with one argument: "Level {0}" gives "Level 1", while "{1}" asks for a second
    // argument and throws.
    try {
        (void)fmt::format(fmt::runtime(levelFormat), 1);
    } catch (const fmt::format_error& e) {
        throw engine::ContentError("LevelUI.levelFormat \"" + levelFormat +
                                   "\" is not a format for one number: " + e.what());
    }
}

}  // namespace Morvel::UI
