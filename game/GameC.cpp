#include "game/GameC.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "game/AnalyticsHelper.h"
#include "game/LevelsController.h"
#include "game/SLS.h"
#include "game/routines/CoroutineTemplate.h"

namespace {
// Each notification is logged so a run can be followed from the outside.
void LogNotice(const char* name, const std::string& argument, const engine::Object* context) {
    char line[160];
    const int n = std::snprintf(line, sizeof line, "GameC.%s(%s)", name, argument.c_str());
    // snprintf returns the full untruncated length, or a negative number on failure, so n is
    // clamped: 200 logs the 159 characters that fit, and -1 logs an empty line.
    engine::Log::Info(std::string_view(line, std::min(static_cast<size_t>(std::max(n, 0)), sizeof line - 1)), context);
}
}  // namespace

void GameC::Start() {
    levels = LevelsController::Instance();
    if (levels) levels->OnLevelLoaded.Subscribe(this, &GameC::InvokeOnLevelLoaded);
    StartRun.Subscribe(this, &GameC::LogStartRun);
    WallHit.Subscribe(this, &GameC::LogWallHit);
    engine::Application::SetTargetFrameRate(60);
    // One frame later, so that every main-scene component has run its own first frame.
    CoroutineTemplate::DoAfterNextFrameCoroutine(this, [this] { StartUpStep(); });
}

// StartRun and WallHit belong to GameC and go with it; only the list held by LevelsController has
// to be told.
void GameC::OnDestroy() {
    if (levels) levels->OnLevelLoaded.Unsubscribe(this, &GameC::InvokeOnLevelLoaded);
}

void GameC::StartUpStep() {
    LogNotice("OnInitComplite", "", this);
    OnInitComplite.Raise();
    // Init clears the open-attempt flag, so it must precede LoadLevel, whose StartLevel sets it;
    // the other way round the first level's result would be dropped.
    Morvel::Analytics::AnalyticsHelper::Init();
    LoadLevel();
}

void GameC::LoadLevel() {
    SLS::Save();
    const int level = SLS::Data().Game.Level.Value();
    Morvel::Analytics::AnalyticsHelper::StartLevel();
    LogNotice("OnLevelStartLoading", std::to_string(level), this);
    winStored = false;
    OnLevelStartLoading.Raise(level);
    gameOver = false;
}

void GameC::InvokeOnLevelLoaded() {
    const int level = SLS::Data().Game.Level.Value();
    LogNotice("OnLevelLoaded", std::to_string(level), this);
    OnLevelLoaded.Raise(level);
}

void GameC::LevelEnd(bool playerWin) {
    if (playerWin)
        StoreWin();
    else
        Morvel::Analytics::AnalyticsHelper::FailLevel();
    LogNotice("OnLevelEnd", playerWin ? "true" : "false", this);
    OnLevelEnd.Raise(playerWin);
    gameOver = true;
}

void GameC::WinLevel() { gameOver = true; }

void GameC::UnloadLevel(bool nextLvl) {
    if (!nextLvl) return;
    StoredValue<int>& level = SLS::Data().Game.Level;
    // Past the largest number the level wraps to the smallest, as two's-complement addition does;
    // the level controller still maps it onto an existing level.
    level.SetValue(static_cast<int>(static_cast<unsigned>(level.Value()) + 1u));
}

// Closing the game on the win screen keeps the win: the next start offers the next level, as
// the analytics, which count the win here too, already report it. One write of the preference
// file holds the whole win, so a crash cannot keep one half of it.
void GameC::StoreWin() {
    if (!Morvel::Analytics::AnalyticsHelper::CompleteLevel()) return;  // this level's win is already kept
    UnloadLevel(true);
    winStored = true;
    SLS::Save();
    engine::PreferenceStore::Get().Save();
}

void GameC::NextLevel() {
    if (!winStored) UnloadLevel(true);
    LoadLevel();
}

void GameC::RestartLevel() { LoadLevel(); }

void GameC::LogStartRun() { LogNotice("StartRun", "", this); }

void GameC::LogWallHit() { LogNotice("WallHit", "", this); }
