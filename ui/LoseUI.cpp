/*
 * The base screen is set up before the restart button is subscribed; a click hides the screen,
 * then restarts the level.
 */
#include "ui/LoseUI.h"

#include "game/GameC.h"

namespace Morvel::UI {

void LoseUI::Init() {
    BaseEndScreenUI::Init();
    restartButton->OnClick().Subscribe(this, &LoseUI::OnRestartButtonClicked);
}

void LoseUI::OnRestartButtonClicked() {
    Hide();
    if (GameC* game = GameC::Instance()) game->RestartLevel();
}

ENGINE_REGISTER_COMPONENT(LoseUI);

}  // namespace Morvel::UI
