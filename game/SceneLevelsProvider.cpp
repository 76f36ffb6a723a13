#include "game/SceneLevelsProvider.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

ENGINE_REGISTER_COMPONENT(SceneLevelsProvider);

int SceneLevelsProvider::LevelsCount() const { return engine::SceneManager::Get().SceneCountInBuildSettings() - 1; }

void SceneLevelsProvider::LoadLevel(int number) { StartRoutine(LevelLoad(number)); }

void SceneLevelsProvider::Reload() {
    if (currentScene < 1) {
        engine::Log::Warning("Reload ignored: no level has been requested yet", this);
        return;
    }
    StartRoutine(LevelReload());
}

engine::Routine SceneLevelsProvider::LevelLoad(int number) {
    co_await ClearScenes(1);
    currentScene = number;
    bool loaded = false;
    co_await LoadCurrentScene(loaded);
    if (!loaded) co_return;
    co_await engine::NextFrame{};
    onLevelLoaded.Raise();
}

engine::Routine SceneLevelsProvider::LevelReload() {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    if (scenes.FindByBuildIndex(currentScene)) {
        auto unload = scenes.UnloadSceneAsync(currentScene);
        co_await unload;
    }
    bool loaded = false;
    co_await LoadCurrentScene(loaded);
    if (!loaded) co_return;
    co_await engine::NextFrame{};
    onLevelLoaded.Raise();
}

// Unloads every scene from this position on, one after another, so that no level scene is left
// behind even when two loads overlapped.
engine::Routine SceneLevelsProvider::ClearScenes(int fromPosition) {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    while (scenes.SceneCount() > fromPosition) {
        auto unload = scenes.UnloadSceneAsync(scenes.GetSceneAt(fromPosition));
        co_await unload;
    }
}

engine::Routine SceneLevelsProvider::LoadCurrentScene(bool& succeeded) {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    auto load = scenes.LoadSceneAsync(currentScene, engine::LoadSceneMode::Additive);
    co_await load;
    succeeded = load->Succeeded();
    if (!succeeded) {
        engine::Log::Error("Level scene " + std::to_string(currentScene) + " could not be loaded: " + load->Error(),
                           this);
        co_return;
    }
    if (activateNewScene)
        if (engine::Scene* loaded = load->GetScene()) scenes.SetActiveScene(*loaded);
}
