/*
 * Copies the stored coin count into a label, once at set-up and again on each change.
 */
#include "ui/CoinsUI.h"

#include <string>

#include "game/SLS.h"

namespace Morvel::UI {

void CoinsUI::Init() {
    BaseUIBehaviour::Init();
    StoredValue<int>& coins = SLS::Data().Game.Coins;
    coins.OnValueChanged.Subscribe(this, &CoinsUI::SetCoinsText);
    // Shows the present count without waiting for a change.
    SetCoinsText(coins.Value());
}

void CoinsUI::SetCoinsText(int coinsCount) { coinsText->SetText(std::to_string(coinsCount)); }

ENGINE_REGISTER_COMPONENT(CoinsUI);

}  // namespace Morvel::UI
