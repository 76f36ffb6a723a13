/*
 * Turns a mesh name into one shared, read-only mesh and remembers it under that name. Get looks in
 * its map first, then among the primitives, then for an OBJ file under the content root, and
 * stores what it finds. Every mesh and lower level made here takes a number from one process-wide
 * counter before it is frozen behind a pointer to const.
 */
#include "engine/render/MeshLibrary.h"

#include <atomic>

#include "engine/assets/ContentError.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Slots are unique across runtimes so a backend's GPU cache can never confuse two meshes.
int NextBatchSlot() {
    // Atomic, so concurrent callers draw different numbers. Counting from 0 leaves -1 to mean "no
    // slot", which RenderGrid::Measure refuses to draw.
    static std::atomic<int> next{0};
    return next++;
}
}  // namespace

MeshLibrary::MeshLibrary(Runtime& runtime) : contentRoot_(runtime.ContentRoot()) {}

std::shared_ptr<const Mesh> MeshLibrary::Get(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    Mesh mesh;
    if (auto primitive = Mesh::Primitive(name)) {
        mesh = std::move(*primitive);
        // A level of detail is separate geometry, so it needs a slot of its own.
        if (auto middle = Mesh::MiddlePrimitive(name)) {
            middle->batchSlot = NextBatchSlot();
            mesh.middle = std::make_shared<const Mesh>(std::move(*middle));
        }
        if (auto coarse = Mesh::CoarsePrimitive(name)) {
            coarse->batchSlot = NextBatchSlot();
            mesh.coarse = std::make_shared<const Mesh>(std::move(*coarse));
        }
    } else {
        if (name.empty()) throw ContentError("no mesh named (expected a primitive or a file in meshes/)");
        if (name.find("..") != std::string::npos)
            throw ContentError("mesh '" + name + "': a mesh name may not leave the meshes folder");
        std::string file = name;
        // Only a missing ".obj" is appended: "rock" and "rock.v2" become "rock.obj" and
        // "rock.v2.obj".
        if (std::filesystem::path(file).extension() != ".obj") file += ".obj";
        const std::filesystem::path path = contentRoot_ / "meshes" / file;
        if (!std::filesystem::exists(path))
            throw ContentError("mesh '" + name +
                               "' is not a primitive (cube, sphere, capsule, cylinder, cone, plane, quad, "
                               "torus) and meshes/" +
                               file + " does not exist");
        mesh = Mesh::LoadObj(path, "meshes/" + file);
    }
    mesh.batchSlot = NextBatchSlot();
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    // Reached only on success, so a name that threw is tried again on the next call.
    meshes_.emplace(name, shared);
    return shared;
}

}  // namespace engine
