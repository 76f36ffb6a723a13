#include "ContentCheck.h"

#include "ExitCode.h"
#include "TrackCheck.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>

#include "engine/assets/ContentError.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/Audio.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/EndlessLevelsProvider.h"
#include "game/LevelGenerator.h"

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

// Reads the physics settings, the sound effects, the build list and every scene and prefab
// file, as loading would; the build list's scenes join `scenes`.
void CheckFiles(engine::Runtime& runtime, const fs::path& contentFolder, std::set<std::string>& scenes,
                const std::set<std::string>& prefabs, std::vector<std::string>& errors) {
    // Given the folder, the runtime reads the physics settings, which name the layers that
    // scenes refer to; a broken file is one more error and the check goes on.
    Collect(errors, "physics.json", [&] {
        runtime.SetContentRoot(contentFolder);
        runtime.GetSystem<engine::PhysicsWorld>();
    });
    Collect(errors, "sounds", [&] { runtime.GetSystem<engine::Audio>(); });
    Collect(errors, "build.json", [&] {
        engine::SceneManager& manager = runtime.Scenes();
        manager.LoadBuildList();
        for (int i = 0; i < manager.SceneCountInBuildSettings(); ++i) scenes.insert(manager.ScenePathByBuildIndex(i));
    });
    for (const std::string& path : scenes) CheckFile(runtime, path, false, errors);
    for (const std::string& path : prefabs) CheckFile(runtime, path, true, errors);
}

// A new private folder for the woken game's record and analytics, removed with its contents.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "element-run-check-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// An error logged while `file` was woken, as a content error: the log line's context
// ("Saw#12:ObstacleSaw") gives the object and the component, which stands for the field.
std::string WakeError(const std::string& file, const engine::LogEntry& entry) {
    if (entry.context.empty()) return file + ": when woken: " + entry.message;
    const std::string& context = entry.context;
    const size_t hash = context.rfind('#');
    const size_t colon = context.find(':', hash == std::string::npos ? 0 : hash);
    std::string place = file + ": object '" + context.substr(0, hash) + "'";
    if (colon != std::string::npos) place += ": field '" + context.substr(colon + 1) + "'";
    return place + ": " + entry.message;
}

// Runs `wake` (which places one file's objects) and two frames, so that its components wake,
// start and run once, then `clear` (which removes them again); every error logged meanwhile is
// one of the file's problems.
template <class Wake, class Clear>
void WakeFile(engine::Runtime& runtime, const std::string& file, std::vector<std::string>& errors, Wake&& wake,
              Clear&& clear) {
    engine::LogCapture capture;
    Collect(errors, file, [&] {
        wake();
        for (int frame = 0; frame < 2; ++frame) runtime.Frame(1.0f / 60);
        clear();
    });
    for (const engine::LogEntry& entry : capture.Entries())
        if (entry.level == engine::LogLevel::Error) errors.push_back(WakeError(file, entry));
}

// Wakes the main scene, then every other scene beside it and every prefab placed in it, in a
// runtime of its own with a scratch data folder: what components verify when they wake (in
// Awake, Start or their first frame) is found as play would find it.
void WakeAll(const fs::path& contentFolder, const std::set<std::string>& scenes, const std::set<std::string>& prefabs,
             std::vector<std::string>& errors) {
    ScratchFolder data;
    if (data.Path().empty()) {
        errors.push_back("--check: cannot create a scratch data folder to wake the scenes in");
        return;
    }
    engine::LogCapture quiet;  // what the waking runtime logs outside the files' own wakes
    engine::Runtime runtime;
    runtime.SetDataDirectory(data.Path());
    runtime.SetContentRoot(contentFolder);
    engine::SceneManager& manager = runtime.Scenes();
    manager.LoadBuildList();
    const std::string main = manager.ScenePathByBuildIndex(0);
    WakeFile(
        runtime, main, errors, [&] { manager.LoadSceneNow(0); }, [] {});
    for (const std::string& path : scenes) {
        if (path == main) continue;
        WakeFile(
            runtime, path, errors, [&] { manager.LoadSceneNow(path, engine::LoadSceneMode::Additive); },
            [&] {
                // Every scene but the main one goes, with what the game loaded meanwhile.
                while (manager.SceneCount() > 1) {
                    manager.UnloadSceneAsync(manager.GetSceneAt(manager.SceneCount() - 1));
                    runtime.Frame(1.0f / 60);
                }
            });
    }
    engine::PrefabLibrary& library = runtime.GetSystem<engine::PrefabLibrary>();
    for (const std::string& path : prefabs) {
        engine::SceneObject* placed = nullptr;
        WakeFile(
            runtime, path, errors, [&] { placed = engine::Instantiate(library.Get(path)); },
            [&] {
                if (placed) engine::Destroy(placed);
                runtime.Frame(1.0f / 60);
            });
    }
}

}  // namespace

ContentCheckResult CheckContent(const fs::path& contentFolder) {
    ContentCheckResult result;
    std::vector<std::string>& errors = result.errors;
    std::set<std::string> scenes = JsonFilesUnder(contentFolder, "scenes");
    const std::set<std::string> prefabs = JsonFilesUnder(contentFolder, "prefabs");
    {
        engine::Runtime runtime;
        CheckFiles(runtime, contentFolder, scenes, prefabs, errors);
    }
    // Content that builds is woken too; content that does not would only fail again.
    if (errors.empty()) WakeAll(contentFolder, scenes, prefabs, errors);
    result.scenes = scenes.size();
    result.prefabs = prefabs.size();
    return result;
}

namespace {
// The seed the main scene gives its EndlessLevelsProvider (its code default when it gives none),
// or false when the main scene has none.
bool GeneratedLevelsSeed(engine::Runtime& runtime, std::uint64_t& seed) {
    const std::string main = runtime.Scenes().ScenePathByBuildIndex(0);
    const nlohmann::json document = engine::SceneLoader::ParseFile(runtime.ContentRoot() / main, main);
    const nlohmann::json* objects = document.contains("objects") ? &document["objects"] : nullptr;
    if (!objects || !objects->is_array()) return false;
    for (const nlohmann::json& object : *objects) {
        if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) continue;
        for (const nlohmann::json& component : object["components"]) {
            if (!component.is_object() || component.value("type", "") != "EndlessLevelsProvider") continue;
            seed = EndlessLevelsProvider().seed;
            if (component.contains("seed") && component["seed"].is_number_unsigned())
                seed = component["seed"].get<std::uint64_t>();
            return true;
        }
    }
    return false;
}
}  // namespace

GeneratedCheckResult CheckGeneratedLevels(const fs::path& contentFolder, int first, int last) {
    GeneratedCheckResult result;
    engine::Runtime runtime;
    engine::Fnv1a hash;
    Collect(result.errors, "generated levels", [&] {
        runtime.SetContentRoot(contentFolder);
        runtime.GetSystem<engine::PhysicsWorld>();
        runtime.Scenes().LoadBuildList();
        std::uint64_t seed = 0;
        if (!GeneratedLevelsSeed(runtime, seed)) {
            result.errors.push_back(runtime.Scenes().ScenePathByBuildIndex(0) +
                                    ": no EndlessLevelsProvider, so the game plays no generated levels");
            return;
        }
        engine::PrefabLibrary& prefabs = runtime.GetSystem<engine::PrefabLibrary>();
        for (long number = first; number <= last; ++number) {
            const LevelLayout layout = LevelGenerator::Plan(static_cast<int>(number), seed);
            const std::string label = LevelGenerator::Label(static_cast<int>(number));
            const std::string text = LevelGenerator::Scene(layout).dump();
            hash.Add(text);
            ++result.levels;
            for (const std::string& problem : layout.problems) result.errors.push_back(label + ": " + problem);
            Collect(result.errors, label, [&] {
                engine::Scene scene(label, -1);
                std::vector<std::string> found =
                    engine::SceneLoader::Check(scene, engine::SceneLoader::ParseText(text, label), label, prefabs);
                if (found.empty()) found = CheckTrack(scene, label);
                result.errors.insert(result.errors.end(), found.begin(), found.end());
            });
        }
    });
    result.hash = hash.Hex();
    return result;
}

int RunContentCheck(const fs::path& contentFolder, int generatedFirst, int generatedLast) {
    const int status = RunContentCheck(contentFolder);
    if (status != 0) return status;
    const GeneratedCheckResult result = CheckGeneratedLevels(contentFolder, generatedFirst, generatedLast);
    for (const std::string& e : result.errors) std::fprintf(stderr, "content error: %s\n", e.c_str());
    if (!result.errors.empty()) {
        std::fprintf(stderr, "element-run --check: %zu content error%s in generated levels %d to %d\n",
                     result.errors.size(), result.errors.size() == 1 ? "" : "s", generatedFirst, generatedLast);
        return kExitContentError;
    }
    std::printf("generated levels ok: %d levels from %d to %d, scene texts hash %s\n", result.levels, generatedFirst,
                generatedLast, result.hash.c_str());
    return 0;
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
