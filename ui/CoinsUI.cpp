#include "ui/CoinsUI.h"

#include <charconv>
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

// Formatted on the stack into a string short enough to stay in place: the win screen's count-up
// calls this every frame.
void CoinsUI::SetCoinsText(int coinsCount) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, coinsCount).ptr;
    coinsText->SetText(std::string(digits, end));
}

}  // namespace Morvel::UI
