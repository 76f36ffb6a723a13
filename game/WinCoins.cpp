/*
 * Each level load re-arms a single payment, and Award makes it as a capped sum written into the
 * shared record and saved on the spot.
 */
#include "game/WinCoins.h"

#include <algorithm>
#include <limits>

#include "game/GameC.h"
#include "game/SLS.h"

namespace {
constexpr long long kMost = std::numeric_limits<int>::max();
}  // namespace

void WinCoins::Start() {
    game = GameC::Instance();
    if (game) game->OnLevelStartLoading.Subscribe(this, &WinCoins::OnLevelStartLoading);
}

void WinCoins::OnDestroy() {
    if (game) game->OnLevelStartLoading.Unsubscribe(this, &WinCoins::OnLevelStartLoading);
}

void WinCoins::OnLevelStartLoading(int /*level*/) {
    paid = false;
    awarded = 0;
    multiplier = 0;
}

void WinCoins::Award(int baseCoins, int levelMultiplier) {
    if (paid) return;
    paid = true;
    multiplier = std::max(levelMultiplier, 0);
    // The product is formed in 64 bits and then capped: 100000 x 30000 is 3000000000, past int,
    // and becomes 2147483647.
    awarded = static_cast<int>(std::min(static_cast<long long>(std::max(baseCoins, 0)) * multiplier, kMost));
    StoredValue<int>& coins = SLS::Data().Game.Coins;
    coins.SetValue(static_cast<int>(std::min(static_cast<long long>(coins.Value()) + awarded, kMost)));
    // At once, even while a cool-down holds throttled saves back.
    SLS::Save();
}
