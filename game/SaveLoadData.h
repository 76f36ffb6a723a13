#pragma once
#include <string>
#include <string_view>

#include "game/GameData.h"
#include "game/SettingsData.h"

// The root of the persistent record, stored as compact JSON with members in declared order:
// {"Game":{"Level":{"value":1},"Coins":{"value":0}},"Settings":{"SoundEnabled":{"value":true},...}}
struct SaveLoadData {
    GameData Game;
    SettingsData Settings;

    std::string ToJson() const;
    // Reads a stored record into this one. Members that are missing keep their initial values.
    // Returns false when the text is not JSON or a member present has the wrong shape (those
    // members keep their initial values too), so the caller can keep the text aside.
    bool ReadJson(std::string_view text);
};
