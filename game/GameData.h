#pragma once
#include "game/StoredValue.h"

// The player's progress: the 1-based number of the level to play next (never wrapped) and coins.
struct GameData {
    StoredValue<int> Level{1};
    StoredValue<int> Coins{0};
};
