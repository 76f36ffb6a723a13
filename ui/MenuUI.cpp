/*
 * Waits for the game's OnInitComplite before listening to OnLevelEnd, then shows the win or the
 * lose panel according to the flag that event carries.
 */
#include "ui/MenuUI.h"

#include "game/GameC.h"

void MenuUI::Start() {
    game = GameC::Instance();
    if (game) game->OnInitComplite.Subscribe(this, &MenuUI::Init);
}

void MenuUI::OnDestroy() {
    if (!game) return;
    game->OnInitComplite.Unsubscribe(this, &MenuUI::Init);
    game->OnLevelEnd.Unsubscribe(this, &MenuUI::OnLevelEnd);
}

void MenuUI::Init() {
    if (game) game->OnLevelEnd.Subscribe(this, &MenuUI::OnLevelEnd);
}

void MenuUI::OnLevelEnd(bool playerWon) {
    if (playerWon)
        winUI->Show();
    else
        loseUI->Show();
}
