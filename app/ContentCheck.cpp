#include "ContentCheck.h"

#include "ExitCode.h"
#include "TrackCheck.h"

#include <cstdio>
#include <exception>
#include <set>

#include "engine/assets/ContentError.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
namespace fs = std::filesystem;

// The .json files below `folder` in the content folder, as content paths ("scenes/level1.json").
std::set<std::string> JsonFilesUnder(const fs::path& contentFolder, const std::string& folder) {
    std::set<std::string> files;
    std::error_code ec;
    const fs::path root = contentFolder / folder;
    if (!fs::is_directory(root, ec)) return files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.insert(it->path().lexically_relative(contentFolder).generic_string());
    return files;
}

// Runs one read; a problem it throws joins the list instead of stopping the check.
template <class Fn>
void Collect(std::vector<std::string>& errors, const std::string& file, Fn&& fn) {
    try {
        fn();
    } catch (const engine::ContentError& e) {
        errors.push_back(e.what());
    } catch (const std::exception& e) {
        // Game code run while building (a constructor) failed.
        errors.push_back(file + ": " + e.what());
    }
}

// Builds one scene or prefab file into a scene that never goes live, collecting every problem.
void CheckFile(engine::Runtime& runtime, const std::string& path, bool isPrefab, std::vector<std::string>& errors) {
    engine::PrefabLibrary& prefabs = runtime.GetSystem<engine::PrefabLibrary>();
    std::vector<std::string> found;
    Collect(found, path, [&] {
        engine::Scene scene(path, -1);
        nlohmann::json document = engine::SceneLoader::ParseFile(runtime.ContentRoot() / path, path);
        found = engine::SceneLoader::Check(scene, document, path, prefabs);
        // A level that builds must also be one the runner can run to its end.
        if (!isPrefab && found.empty()) found = CheckTrack(scene, path);
    });
    // A prefab that builds cleanly still has to load as one (a single root, no cycle).
    if (isPrefab && found.empty()) Collect(found, path, [&] { prefabs.Get(path); });
    errors.insert(errors.end(), found.begin(), found.end());
}

}  // namespace

ContentCheckResult CheckContent(const fs::path& contentFolder) {
    ContentCheckResult result;
    std::vector<std::string>& errors = result.errors;
    engine::Runtime runtime;
    // Given the folder, the runtime reads the physics settings, which name the layers that
    // scenes refer to; a broken file is one more error and the check goes on.
    Collect(errors, "physics.json", [&] {
        runtime.SetContentRoot(contentFolder);
        runtime.GetSystem<engine::PhysicsWorld>();
    });
    Collect(errors, "sounds", [&] { runtime.GetSystem<engine::Audio>(); });

    std::set<std::string> scenes = JsonFilesUnder(contentFolder, "scenes");
    Collect(errors, "build.json", [&] {
        engine::SceneManager& manager = runtime.Scenes();
        manager.LoadBuildList();
        for (int i = 0; i < manager.SceneCountInBuildSettings(); ++i) scenes.insert(manager.ScenePathByBuildIndex(i));
    });
    for (const std::string& path : scenes) CheckFile(runtime, path, false, errors);
    const std::set<std::string> prefabs = JsonFilesUnder(contentFolder, "prefabs");
    for (const std::string& path : prefabs) CheckFile(runtime, path, true, errors);
    result.scenes = scenes.size();
    result.prefabs = prefabs.size();
    return result;
}

int RunContentCheck(const fs::path& contentFolder) {
    const ContentCheckResult result = CheckContent(contentFolder);
    const std::vector<std::string>& errors = result.errors;
    for (const std::string& e : errors) std::fprintf(stderr, "content error: %s\n", e.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "element-run --check: %zu content error%s in %s\n", errors.size(),
                     errors.size() == 1 ? "" : "s", contentFolder.string().c_str());
        return kExitContentError;
    }
    std::printf("content ok: %zu scenes and %zu prefabs in %s\n", result.scenes, result.prefabs,
                contentFolder.string().c_str());
    return 0;
}
