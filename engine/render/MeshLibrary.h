#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/EngineSystem.h"
#include "engine/render/Mesh.h"

namespace engine {

class Runtime;

// The meshes of a runtime by name: the primitives ("cube", "sphere", ...) and files under
// content/meshes/ ("track_segment" or "track_segment.obj"). Each is made or read once.
class MeshLibrary : public EngineSystem {
public:
    static constexpr int kFrameOrder = 1800;  // see EngineSystem
    explicit MeshLibrary(Runtime& runtime);

    // Throws ContentError naming the mesh when it is neither a primitive nor a readable file.
    std::shared_ptr<const Mesh> Get(const std::string& name);

private:
    std::filesystem::path contentRoot_;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> meshes_;
};

}  // namespace engine
