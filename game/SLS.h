#pragma once
#include "game/SaveLoadData.h"

// The game's way to the persistent record held by SaveLoadSystem.
class SLS {
public:
    // The record in memory. Throws std::logic_error when no SaveLoadSystem is loaded (a set-up
    // error; the engine logs it against the calling component).
    static SaveLoadData& Data();
    // Writes the whole record now.
    static void Save();
};
