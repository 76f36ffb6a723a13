/*
 * Start subscribes the panel to the game's start-up event, which later drives Init.
 */
#include "ui/BaseUIBehaviour.h"

#include "game/GameC.h"

namespace Morvel::UI {

void BaseUIBehaviour::Start() {
    game = GameC::Instance();
    if (game) game->OnInitComplite.Subscribe(this, &BaseUIBehaviour::Init);
}

void BaseUIBehaviour::OnDestroy() {
    if (game) game->OnInitComplite.Unsubscribe(this, &BaseUIBehaviour::Init);
}

void BaseUIBehaviour::Init() {
    // A virtual call, so a derived panel's Hide runs: a fade in BaseEndScreenUI, the onHide calls
    // in FinalUI.
    if (hideOnInit) Hide();
}

void BaseUIBehaviour::Show() { content->SetActive(true); }

void BaseUIBehaviour::Hide() { content->SetActive(false); }

}  // namespace Morvel::UI
