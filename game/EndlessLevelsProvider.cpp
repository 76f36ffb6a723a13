/*
 * Decides for each request whether the base class loads an authored scene or a routine builds a
 * generated one. The routine clears the level scenes, plans the layout, loads it as scene text,
 * activates it and then announces it. generatedLevel records the choice, so Reload can repeat it
 * without being given a number.
 */
#include "game/EndlessLevelsProvider.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/LevelGenerator.h"

int EndlessLevelsProvider::LevelsCount() const { return std::numeric_limits<int>::max(); }

void EndlessLevelsProvider::LoadLevel(int number) {
    // With 10 authored levels and no pin, number 10 comes from the build list and 11 is generated.
    // A test scene takes precedence even over a pinned level.
    if (PlayingTestScene() || (pinnedLevel == 0 && number <= AuthoredCount())) {
        generatedLevel = 0;
        SceneLevelsProvider::LoadLevel(number);
        return;
    }
    generatedLevel = pinnedLevel != 0 ? pinnedLevel : number;
    StartRoutine(GeneratedLoad(generatedLevel));
}

void EndlessLevelsProvider::Reload() {
    if (generatedLevel == 0 || PlayingTestScene())
        SceneLevelsProvider::Reload();
    else
        StartRoutine(GeneratedLoad(generatedLevel));
}

engine::Routine EndlessLevelsProvider::GeneratedLoad(int number) {
    co_await ClearScenes(1);
    engine::SceneManager& scenes = engine::SceneManager::Get();
    const LevelLayout layout = LevelGenerator::Plan(number, seed);
    // Planning problems are only logged; the load goes on with the layout as planned.
    for (const std::string& problem : layout.problems)
        engine::Log::Error(LevelGenerator::Label(number) + ": " + problem, this);
    auto load = scenes.LoadSceneFromTextAsync(LevelGenerator::Scene(layout).dump(), LevelGenerator::Label(number),
                                              engine::LoadSceneMode::Additive);
    co_await load;
    if (!load->Succeeded()) {
        engine::Log::Error("Generated level " + std::to_string(number) + " could not be loaded: " + load->Error(),
                           this);
        // A failed load ends here, so OnLevelLoaded is not raised for it.
        co_return;
    }
    ActivateLevelScene();
    co_await engine::NextFrame{};
    OnLevelLoaded().Raise();
}
