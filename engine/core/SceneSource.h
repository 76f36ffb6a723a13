#pragma once
#include <string>
#include <vector>

namespace engine {

class Scene;

// Where the scene manager gets its scenes: the build list and the objects of each scene. The
// content module implements it over the runtime's content folder and gives it to every runtime;
// the core knows no file format.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // The scene paths by build index (0 = the main scene); throws ContentError.
    virtual std::vector<std::string> ReadBuildList() = 0;
    // Builds the objects of the scene at `path` (relative to the content folder) into `scene`,
    // which is not live; from `text` instead when given, `path` then only naming it. Throws
    // ContentError naming the file, object and field; the caller then discards the scene.
    virtual void Build(Scene& scene, const std::string& path, const std::string* text) = 0;
};

}  // namespace engine
