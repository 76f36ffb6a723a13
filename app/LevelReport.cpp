/*
 * Turns each level end the game announces into one flushed line of text. EndFrame drives it: once
 * an output is set, it advances an unscaled clock and, while it holds no game, searches the loaded
 * scenes for one and subscribes to it. The handlers then share state: a level load stores the
 * number and clears the run start, a run start stamps the clock, and a level end combines them.
 */
#include "LevelReport.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"
#include "player/Player.h"

namespace {
// The first component of type T on an object of a loaded scene, found without the singletons'
// lookup (which logs while no scene has one).
template <class T>
T* FindInScenes(const engine::SceneManager& scenes) {
    for (int s = 0; s < scenes.SceneCount(); ++s) {
        const engine::Scene& scene = scenes.GetSceneAt(s);
        for (size_t i = 0; i < scene.ObjectCount(); ++i)
            if (T* found = scene.ObjectAt(i).GetComponent<T>()) return found;
    }
    return nullptr;
}
}  // namespace

LevelReport::LevelReport(engine::Runtime& runtime) : runtime_(runtime) {}

LevelReport::~LevelReport() { Disconnect(); }

void LevelReport::Start(std::FILE* out) { out_ = out; }

void LevelReport::EndFrame() {
    if (!out_) return;
    clock_ += engine::Time::UnscaledDeltaTime();
    // With no GameC loaded yet, Connect returns without effect and the search repeats next frame.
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
    // Negative marks a run not yet started, so a level that ends before StartRun reports 0.0s
    // instead of counting from the previous run.
    runStart_ = -1.0;
}

void LevelReport::OnStartRun() { runStart_ = clock_; }

void LevelReport::OnLevelEnd(bool won) {
    const Player* player = FindInScenes<Player>(runtime_.Scenes());
    const float strength = player ? player->CurrentPowerValue() : 0.0f;
    const FinaleController* finale = finale_.Get();
    // A lost level reports a total of 0 whatever the finale holds.
    const float total = won && finale ? finale->TotalPower() : 0.0f;
    // For example, a run started at clock 12.0 and ended at 43.4 gives 31.4s.
    const double time = runStart_ >= 0.0 ? clock_ - runStart_ : 0.0;
    std::fprintf(out_, "level %d %s power %.2f total %.2f time %.1fs\n", level_, won ? "won" : "lost",
                 static_cast<double>(strength), static_cast<double>(total), time);
    std::fflush(out_);
}
