#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/ILevelProvider.h"

// Levels as scenes of the build list: level n is build index n, loaded additively beside the
// main scene (position 0) after the previous level scene has been unloaded.
class SceneLevelsProvider : public engine::Component, public ILevelProvider {
public:
    engine::Event<>& OnLevelLoaded() override { return onLevelLoaded; }
    // Scenes in the build list minus the main scene.
    int LevelsCount() const override;
    void LoadLevel(int number) override;
    void Reload() override;

    bool activateNewScene = false;
    ENGINE_FIELDS(SceneLevelsProvider, activateNewScene)

private:
    engine::Routine LevelLoad(int number);
    engine::Routine LevelReload();
    engine::Routine ClearScenes(int fromPosition);
    // Loads currentScene additively; `succeeded` tells the caller whether it loaded.
    engine::Routine LoadCurrentScene(bool& succeeded);

    int currentScene = -1;  // build index of the level last requested; -1 before the first request
    engine::Event<> onLevelLoaded;
};
