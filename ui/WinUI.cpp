/*
 * Plays the effects on each show, and on a continue click hides the screen before asking the game,
 * if there is one, for the next level.
 */
#include "ui/WinUI.h"

#include "game/GameC.h"

namespace Morvel::UI {

void WinUI::Init() {
    BaseEndScreenUI::Init();
    continueButton->OnClick().Subscribe(this, &WinUI::OnContinueButtonClicked);
}

void WinUI::Show() {
    BaseEndScreenUI::Show();
    PlayEffects();
}

void WinUI::PlayEffects() {
    // Empty entries are skipped.
    for (const auto& effect : effects)
        if (effect) effect->Play();
}

void WinUI::OnContinueButtonClicked() {
    Hide();
    if (GameC* game = GameC::Instance()) game->NextLevel();
}

ENGINE_REGISTER_COMPONENT(WinUI);

}  // namespace Morvel::UI
