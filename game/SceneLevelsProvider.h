#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/ILevelProvider.h"

namespace engine {
class AsyncOperation;
class Scene;
}  // namespace engine

// Levels as scenes of the build list: level n is build index n, loaded additively beside the
// main scene (position 0) after the previous level scene has been unloaded.
class SceneLevelsProvider : public engine::Component, public ILevelProvider {
public:
    engine::Event<>& OnLevelLoaded() override { return onLevelLoaded; }
    // Scenes in the build list minus the main scene.
    int LevelsCount() const override;
    void LoadLevel(int number) override;
    void Reload() override;

    // Loads the scene at position 1 again from its file, whatever that scene is (one outside the
    // build list, too); does not raise OnLevelLoaded.
    void TestScene();
    // From now on every load and reload request plays the scene at position 1 again, fresh from
    // its file, instead of a level of the build list, and then raises OnLevelLoaded: a level
    // file being made is played over and over.
    void PlayTestScene() { playingTestScene = true; }

    bool activateNewScene = false;
    ENGINE_FIELDS(SceneLevelsProvider, activateNewScene)

protected:
    // For providers that serve levels of their own beside the build list's.
    bool PlayingTestScene() const { return playingTestScene; }
    engine::Routine ClearScenes(int fromPosition);
    // Makes the scene at position 1 active when activateNewScene is set.
    void ActivateLevelScene() const;

private:
    engine::Routine LevelLoad(int number);
    engine::Routine LevelReload();
    engine::Routine TestSceneLoad();
    engine::Routine ReloadSceneAtPosition1();
    // The unload of this scene: the one a routine of this provider already asked for, or a new
    // one, so that overlapping routines wait for the same unload instead of asking twice.
    std::shared_ptr<engine::AsyncOperation> Unload(engine::Scene& scene);
    // Loads currentScene additively; `succeeded` tells the caller whether it loaded.
    engine::Routine LoadCurrentScene(bool& succeeded);

    int currentScene = -1;  // build index of the level last requested; -1 before the first request
    engine::Event<> onLevelLoaded;
    bool playingTestScene = false;
    std::vector<std::pair<int, std::shared_ptr<engine::AsyncOperation>>> unloads;  // scene handle, its unload
};
