#pragma once
#include "game/StoredValue.h"

// The player's sound and vibration settings, both on for a new game.
struct SettingsData {
    StoredValue<bool> SoundEnabled{true};
    StoredValue<bool> VibrationEnabled{true};
};
