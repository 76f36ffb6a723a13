#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameC.h"
#include "game/LevelsController.h"
#include "game/SLS.h"
#include "game/SaveLoadSystem.h"
#include "game/SceneLevelsProvider.h"
#include "tests/support/HeadlessFixture.h"

// A content folder of its own: a main scene with the game-flow managers and `levels` level
// scenes whose only object is named "Level <n>".
class GameFixture : public testing_support::HeadlessFixture {
protected:
    void MakeContent(int levels, float saveDelay = 0.0f, int levelOffset = 0, bool withProvider = true) {
        std::string list = "\"scenes/main.json\"";
        for (int n = 1; n <= levels; ++n) {
            list += ", \"scenes/level" + std::to_string(n) + ".json\"";
            content.Write("scenes/level" + std::to_string(n) + ".json",
                          "{\"objects\": [{\"id\": \"l\", \"name\": \"Level " + std::to_string(n) + "\"}]}");
        }
        content.Write("build.json", "{\"scenes\": [" + list + "]}");
        content.Write("scenes/main.json", MainScene(saveDelay, levelOffset, withProvider));
        SetContentRoot(content.Path());
    }

    static std::string MainScene(float saveDelay, int levelOffset, bool withProvider) {
        std::ostringstream s;
        s << R"({"objects": [
            {"id": "game", "name": "GameC", "components": [{"type": "GameC"}]},
            {"id": "levels", "name": "Levels", "components": [)";
        if (withProvider) s << R"({"type": "SceneLevelsProvider"}, )";
        s << R"({"type": "LevelsController", "levelOffset": )" << levelOffset << R"(}]},
            {"id": "save", "name": "Save", "components": [{"type": "SaveLoadSystem", "saveDelay": )"
          << saveDelay << R"(}]}]})";
        return s.str();
    }

    // Loads the build list and the main scene, as the game's start-up does.
    void Launch() {
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
    }

    GameC& Game() { return *GameC::Instance(); }
    engine::PreferenceStore& Store() { return engine::PreferenceStore::Get(); }
    int Frame() const { return static_cast<int>(engine::Time::FrameCount()); }

    // The name of the level scene loaded beside the main scene, or "" when there is none.
    std::string LoadedLevel() {
        if (Scenes().SceneCount() < 2) return "";
        return Scenes().GetSceneAt(1).Root(0).Name();
    }

    testing_support::TempDir content;
};
