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
    explicit PrefabLibrary(Runtime& runtime);
    ~PrefabLibrary() override;

    // The template root of prefabs/<path>, loading it on first use; throws ContentError.
    SceneObject& Get(const std::string& path);

private:
    Runtime& runtime_;
    std::map<std::string, std::unique_ptr<Scene>> prefabs_;
    std::set<std::string> loading_;
};

}  // namespace engine
