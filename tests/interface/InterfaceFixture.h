#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Screen.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/GameFixture.h"

// The game's own main scene (with its whole interface) over small level scenes named
// "Level <n>". Scene values can be changed per test before launch (Patch), and the interface is
// driven as a player drives it: by taps at the centre of an element.
class InterfaceFixture : public GameFixture {
protected:
    using Json = nlohmann::ordered_json;

    InterfaceFixture() {
        std::ifstream in(std::filesystem::path(ELEMENT_RUN_CONTENT_DIR) / "scenes/main.json");
        mainScene = Json::parse(in);
        Patch("save", "SaveLoadSystem", "saveDelay", 0.0);
    }

    // Sets a field of a component (or "active" with an empty type) of an object of the main scene.
    void Patch(const std::string& id, const std::string& type, const std::string& field, const Json& value) {
        for (Json& object : mainScene["objects"]) {
            if (object.value("id", "") != id) continue;
            if (type.empty()) {
                object[field] = value;
                return;
            }
            for (Json& component : object["components"])
                if (component["type"] == type) {
                    component[field] = value;
                    return;
                }
        }
        ADD_FAILURE() << "main scene has no " << type << " on '" << id << "'";
    }

    // Writes the content (the real assets, `levels` small levels) and starts the game.
    void Start(int levels = 3) {
        const std::filesystem::path real = ELEMENT_RUN_CONTENT_DIR;
        for (const char* folder : {"sprites", "sounds", "music", "animations", "meshes", "prefabs"})
            if (std::filesystem::exists(real / folder))
                std::filesystem::create_directory_symlink(real / folder, content.Path() / folder);
        std::filesystem::copy_file(real / "physics.json", content.Path() / "physics.json");
        MakeContent(levels);
        content.Write("scenes/main.json", mainScene.dump());
        Launch();
    }

    // Steps frames until `name` is the loaded level and the game has announced it.
    void WaitForLevel(const std::string& name, int maxFrames = 30) {
        for (int i = 0; i < maxFrames && !(LoadedLevel() == name && loadedNotices > seenNotices); ++i) Step();
        ASSERT_EQ(LoadedLevel(), name);
        seenNotices = loadedNotices;
    }
    void Launch() {
        GameFixture::Launch();
        Game().OnLevelLoaded.Subscribe([this](int) { ++loadedNotices; });
    }

    engine::Vector2 CentreOf(const std::string& name) {
        auto& rect = static_cast<engine::RectTransform&>(Find(name)->GetTransform());
        const auto corners = rect.WorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // A press and a release in one frame over the element's centre.
    void Tap(const std::string& name) {
        const engine::Vector2 p = CentreOf(name);
        engine::Input::System()->PressPointer(p);
        engine::Input::System()->ReleasePointer(p);
        Step();
    }

    Json mainScene;
    int loadedNotices = 0;
    int seenNotices = 0;
};
