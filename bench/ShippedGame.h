#pragma once
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

// The game as element-run starts it: its saved data in `data`, the sound and physics systems (whose
// settings name the layers the levels use), the build list and its main scene.
inline void StartShippedGame(engine::Runtime& runtime, const std::filesystem::path& data) {
    runtime.SetDataDirectory(data);
    runtime.GetSystem<engine::Audio>();
    runtime.GetSystem<engine::PhysicsWorld>();
    runtime.Scenes().LoadBuildList();
    runtime.Scenes().LoadSceneNow(0);
}
