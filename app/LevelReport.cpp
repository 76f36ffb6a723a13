#include "LevelReport.h"

#include "SceneSearch.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"
#include "player/Player.h"

LevelReport::LevelReport(engine::Runtime& runtime) : runtime_(runtime) {}

LevelReport::~LevelReport() { Disconnect(); }

void LevelReport::Start(std::FILE* out) { out_ = out; }

void LevelReport::EndFrame() {
    if (!out_) return;
    clock_ += engine::Time::UnscaledDeltaTime();
    if (!game_) Connect();
}

void LevelReport::Connect() {
    GameC* game = FindInScenes<GameC>(runtime_.Scenes());
    if (!game) return;
    game_ = game;
    finale_ = FindInScenes<FinaleController>(runtime_.Scenes());
    game->OnLevelLoaded.Subscribe(this, &LevelReport::OnLevelLoaded);
    game->StartRun.Subscribe(this, &LevelReport::OnStartRun);
    game->OnLevelEnd.Subscribe(this, &LevelReport::OnLevelEnd);
}

void LevelReport::Disconnect() {
    if (GameC* game = game_.Get()) {
        game->OnLevelLoaded.Unsubscribe(this, &LevelReport::OnLevelLoaded);
        game->StartRun.Unsubscribe(this, &LevelReport::OnStartRun);
        game->OnLevelEnd.Unsubscribe(this, &LevelReport::OnLevelEnd);
    }
    game_ = nullptr;
}

void LevelReport::OnLevelLoaded(int level) {
    level_ = level;
    runStart_ = -1.0;
}

void LevelReport::OnStartRun() { runStart_ = clock_; }

void LevelReport::OnLevelEnd(bool won) {
    const Player* player = FindInScenes<Player>(runtime_.Scenes());
    const float strength = player ? player->CurrentPowerValue() : 0.0f;
    const FinaleController* finale = finale_.Get();
    const float total = won && finale ? finale->TotalPower() : 0.0f;
    const double time = runStart_ >= 0.0 ? clock_ - runStart_ : 0.0;
    std::fprintf(out_, "level %d %s power %.2f total %.2f time %.1fs\n", level_, won ? "won" : "lost",
                 static_cast<double>(strength), static_cast<double>(total), time);
    std::fflush(out_);
}
