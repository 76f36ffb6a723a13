#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Scene;
class SceneObject;
class PrefabLibrary;

// Reads scene and prefab files (see content/README.md for the format).
class SceneLoader {
public:
    // Bounds on what one scene or prefab file may make: levels of nesting (a root is level 1,
    // placed prefabs' own levels included), and objects (each placed prefab's counted).
    static constexpr size_t kMaxNestingDepth = 256;
    static constexpr size_t kMaxObjects = 100000;

    // Parses a content file; `label` (its path in the content folder) names it in errors.
    static nlohmann::json ParseFile(const std::filesystem::path& file, const std::string& label);
    static nlohmann::json ParseText(std::string_view text, const std::string& label);

    // Builds the document's objects into `scene`, which must not be live: objects and
    // components first, then parents, then transforms and fields, then OnValidate. Throws
    // ContentError naming the file, object and field; the caller then discards the scene.
    // Returns the roots it made, in file order.
    static std::vector<SceneObject*> Build(Scene& scene, const nlohmann::json& document, const std::string& label,
                                           PrefabLibrary& prefabs);
    // Builds like Build but goes on past each error it can, so one pass names every problem of
    // the file; returns them all (empty when the file loads). The scene is left for discarding.
    static std::vector<std::string> Check(Scene& scene, const nlohmann::json& document, const std::string& label,
                                          PrefabLibrary& prefabs);
};

}  // namespace engine
