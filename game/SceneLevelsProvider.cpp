/*
 * Switches additively loaded scenes in routines that wait for each unload and load before taking
 * the next step. A level request clears everything after the main scene, loads the requested build
 * index and raises the event a frame later, while a reload replaces just the scene of the
 * remembered index. In test mode both replay the scene at position 1 from its path. Requests are
 * not queued, so routines may overlap, and they share the unloads still running.
 */
#include "game/SceneLevelsProvider.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

int SceneLevelsProvider::LevelsCount() const { return engine::SceneManager::Get().SceneCountInBuildSettings() - 1; }

void SceneLevelsProvider::LoadLevel(int number) {
    if (playingTestScene)
        StartRoutine(TestSceneLoad());
    else
        StartRoutine(LevelLoad(number));
}

void SceneLevelsProvider::TestScene() { StartRoutine(ReloadSceneAtPosition1()); }

void SceneLevelsProvider::Reload() {
    if (playingTestScene) {
        StartRoutine(TestSceneLoad());
        return;
    }
    if (currentScene < 1) {
        engine::Log::Warning("Reload ignored: no level has been requested yet", this);
        return;
    }
    StartRoutine(LevelReload());
}

engine::Routine SceneLevelsProvider::LevelLoad(int number) {
    co_await ClearScenes(1);
    // Kept even when the load below fails, so a later Reload tries the same level again.
    currentScene = number;
    // This local outlives the awaited routine, which writes its result through the reference.
    bool loaded = false;
    co_await LoadCurrentScene(loaded);
    if (!loaded) co_return;
    co_await engine::NextFrame{};
    onLevelLoaded.Raise();
}

engine::Routine SceneLevelsProvider::LevelReload() {
    // The scene may be absent, for instance after a failed load; then there is nothing to unload
    // and the level is simply loaded.
    if (engine::Scene* scene = engine::SceneManager::Get().FindByBuildIndex(currentScene)) {
        auto unload = Unload(*scene);
        co_await unload;
    }
    bool loaded = false;
    co_await LoadCurrentScene(loaded);
    if (!loaded) co_return;
    co_await engine::NextFrame{};
    onLevelLoaded.Raise();
}

engine::Routine SceneLevelsProvider::TestSceneLoad() {
    co_await ReloadSceneAtPosition1();
    onLevelLoaded.Raise();
}

engine::Routine SceneLevelsProvider::ReloadSceneAtPosition1() {
    // Keeps the main scene and the one under test, and drops whatever is behind them.
    co_await ClearScenes(2);
    engine::SceneManager& scenes = engine::SceneManager::Get();
    if (scenes.SceneCount() < 2) {
        engine::Log::Error("No scene to test: nothing is loaded beside the main scene", this);
        co_return;
    }
    // Copied before the unload, as the scene cannot be asked for its path once it is gone.
    const std::string path = scenes.GetSceneAt(1).Path();
    auto unload = Unload(scenes.GetSceneAt(1));
    co_await unload;
    auto load = scenes.LoadSceneAsync(path, engine::LoadSceneMode::Additive);
    co_await load;
    if (!load->Succeeded()) {
        engine::Log::Error("Test scene " + path + " could not be loaded: " + load->Error(), this);
        co_return;
    }
    ActivateLevelScene();
    co_await engine::NextFrame{};
}

// Unloads every scene from this position on, one after another, so that no level scene is left
// behind even when two loads overlapped.
engine::Routine SceneLevelsProvider::ClearScenes(int fromPosition) {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    // The count is read again after every unload, so scenes that arrive during the wait are
    // cleared too.
    while (scenes.SceneCount() > fromPosition) {
        auto unload = Unload(scenes.GetSceneAt(fromPosition));
        co_await unload;
    }
}

std::shared_ptr<engine::AsyncOperation> SceneLevelsProvider::Unload(engine::Scene& scene) {
    // Finished unloads are dropped first, so a match below is one still running. Callers share
    // ownership of the operation, which therefore survives the removal of its entry while they
    // wait.
    std::erase_if(unloads, [](const auto& entry) { return entry.second->IsDone(); });
    for (const auto& [handle, operation] : unloads)
        if (handle == scene.Handle()) return operation;
    auto operation = engine::SceneManager::Get().UnloadSceneAsync(scene);
    unloads.emplace_back(scene.Handle(), operation);
    return operation;
}

void SceneLevelsProvider::ActivateLevelScene() const {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    if (activateNewScene && scenes.SceneCount() > 1) scenes.SetActiveScene(scenes.GetSceneAt(1));
}

engine::Routine SceneLevelsProvider::LoadCurrentScene(bool& succeeded) {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    auto load = scenes.LoadSceneAsync(currentScene, engine::LoadSceneMode::Additive);
    co_await load;
    // Set before the early return, so the caller learns of a failure that has already been logged
    // here.
    succeeded = load->Succeeded();
    if (!succeeded) {
        engine::Log::Error("Level scene " + std::to_string(currentScene) + " could not be loaded: " + load->Error(),
                           this);
        co_return;
    }
    // The scene at position 1, as with overlapping loads the level scenes queue up behind it.
    ActivateLevelScene();
}
