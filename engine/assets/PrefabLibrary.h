#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/EngineSystem.h"

namespace engine {

class Runtime;
class Scene;
class SceneObject;

// Prefab files loaded once per runtime. Each is kept as an inactive template object that
// Instantiate copies; content references to {"prefab": path} point at the template.
class PrefabLibrary : public EngineSystem {
public:
    static constexpr int kFrameOrder = 500;  // see EngineSystem
    explicit PrefabLibrary(Runtime& runtime);
    ~PrefabLibrary() override;

    // The template root of prefabs/<path>, loading it on first use; throws ContentError (the
    // same one again for a prefab that failed before).
    SceneObject& Get(const std::string& path);

    // Size of a loaded template, which every placement copies.
    struct Extent {
        size_t objects = 0;  // objects in the template, its root included
        size_t height = 0;   // levels of nesting, 1 for a lone root
    };
    const Extent& ExtentOf(const std::string& path) const { return prefabs_.at(path).extent; }

private:
    struct Template {
        std::unique_ptr<Scene> holder;
        Extent extent;
    };
    Runtime& runtime_;
    std::map<std::string, Template> prefabs_;
    std::map<std::string, std::string> failed_;  // path -> its content error
    std::set<std::string> loading_;
};

}  // namespace engine
