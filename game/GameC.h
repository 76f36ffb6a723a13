#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/MonoSingleton.h"

class LevelsController;

// The hub of play: starts the game one frame after its own first frame, asks for the stored
// level to be loaded, announces when it has loaded and when it has ended, advances or repeats it,
// and carries the StartRun and WallHit lists through which level objects reach each other.
class GameC : public MonoSingleton<GameC> {
public:
    // Raised once, one frame after GameC's first frame: start-up is complete.
    engine::Event<> OnInitComplite;
    // A level is about to load; the stored level number (1-based, not wrapped).
    engine::Event<int> OnLevelStartLoading;
    // The level scene is ready; the stored level number read at that moment.
    engine::Event<int> OnLevelLoaded;
    // The level has ended; true when the player won.
    engine::Event<bool> OnLevelEnd;
    // Public callback lists: anyone may add, remove and invoke.
    engine::Event<> StartRun;
    engine::Event<> WallHit;

    // True from the end of a level until the next level load starts.
    bool GameOver() const { return gameOver; }

    // Writes the record, reports the level start and starts loading the stored level.
    void LoadLevel();
    // Loads the next level: the one a win stored, else the stored level number plus one.
    void NextLevel();
    // Loads the stored level again.
    void RestartLevel();
    // Reports the end of the level. A win is kept at once: the next level number is stored in
    // the same write of the preference file as the analytics count of completed levels.
    void LevelEnd(bool playerWin);
    // Ends play without an end notice or analytics.
    void WinLevel();

    void Start() override;
    void OnDestroy() override;

private:
    void StartUpStep();
    void InvokeOnLevelLoaded();
    void UnloadLevel(bool nextLvl);
    void StoreWin();
    void LogStartRun();
    void LogWallHit();

    bool gameOver = false;
    bool winStored = false;                // this level's win has advanced the stored level; cleared by LoadLevel
    engine::Ref<LevelsController> levels;  // whose loaded notice GameC listens to
};
