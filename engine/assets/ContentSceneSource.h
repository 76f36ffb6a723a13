#pragma once
#include "engine/core/SceneSource.h"

namespace engine {

class Runtime;

// Scenes from the runtime's content folder: content/build.json and the scene files (see
// content/README.md), built with the runtime's prefabs. Every runtime is given one.
class ContentSceneSource : public SceneSource {
public:
    explicit ContentSceneSource(Runtime& runtime) : runtime_(runtime) {}

    std::vector<std::string> ReadBuildList() override;
    void Build(Scene& scene, const std::string& path, const std::string* text) override;

private:
    Runtime& runtime_;
};

}  // namespace engine
