#include "game/LevelsController.h"

#include <algorithm>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/GameC.h"

bool LevelsController::FindProvider() {
    levelProvider = Owner().GetComponent<ILevelProvider>();
    providerComponent = dynamic_cast<engine::Component*>(levelProvider);
    return levelProvider != nullptr;
}

int LevelsController::LevelsCount() const {
    ILevelProvider* provider = Provider();
    return provider ? provider->LevelsCount() : 0;
}

void LevelsController::Awake() {
    MonoSingleton::Awake();
    if (!FindProvider()) {
        engine::Log::Warning("Провайдер не выбран! Так это не работает", this);
        return;
    }
    levelProvider->OnLevelLoaded().Subscribe(this, &LevelsController::TriggerEvent);
}

void LevelsController::Start() {
    if (GameC* game = GameC::Instance()) game->OnLevelStartLoading.Subscribe(this, &LevelsController::LoadLevel);
}

void LevelsController::OnDestroy() {
    if (ILevelProvider* provider = Provider())
        provider->OnLevelLoaded().Unsubscribe(this, &LevelsController::TriggerEvent);
}

// Runs when the scene holding the controller has been read: a build list without any level
// scene cannot be played, so it is refused as a content error instead of failing later.
void LevelsController::OnValidate() {
    if (!Provider() && !FindProvider()) return;
    const int count = LevelsCount();
    if (count < 1)
        throw engine::ContentError("build.json: LevelsController on '" + Owner().Name() +
                                   "' needs at least one level scene after the main scene");
    levelOffset = std::clamp(levelOffset, 0, count - 1);
}

void LevelsController::LoadLevel(int levelNumber) {
    OnLevelLoadingStart.Raise();
    ILevelProvider* provider = Provider();
    if (!provider) return;
    if (provider->LevelsCount() < 1) {
        engine::Log::Error("No level scene to load level " + std::to_string(levelNumber) + " into", this);
        return;
    }
    provider->LoadLevel(AdjustLevelNumber(levelNumber));
}

// The first N numbers play levels 1..N; later ones cycle through levelOffset+1..N. Numbers below
// 1 (typed into the debug console) wrap with a true modulo so they still name a level.
int LevelsController::AdjustLevelNumber(int levelNumber) const {
    const int count = LevelsCount();
    if (count < 1) return 0;
    const int offset = std::clamp(levelOffset, 0, count - 1);
    auto wrap = [](long long n, long long m) { return static_cast<int>(((n % m) + m) % m); };
    if (levelNumber > count && offset >= 1) {
        const int r = wrap(static_cast<long long>(levelNumber) - offset, count - offset);
        return r != 0 ? offset + r : count;
    }
    const int r = wrap(levelNumber, count);
    return r != 0 ? r : count;
}

void LevelsController::TriggerEvent() { OnLevelLoaded.Raise(); }

void LevelsController::Reload() {
    OnLevelLoadingStart.Raise();
    if (ILevelProvider* provider = Provider()) provider->Reload();
}
