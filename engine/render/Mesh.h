#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

// A range of the index list drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Triangle geometry on the CPU: vertices with normals, one index list split into sub-meshes
// (sub-mesh i is drawn with a renderer's material i). Triangles wind counter-clockwise as seen
// from the side their normals face. The GL backend uploads a mesh once, on first draw.
class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;

    // Bounding sphere in the mesh's own space.
    Vector3 boundsCenter;
    float boundsRadius = 0.0f;

    // A slot the render system assigns to shared meshes, for batching without lookups.
    int batchSlot = -1;
    // Lower levels of detail, drawn instead while a copy is small on screen (see
    // RenderSystem::kCoarseBelowPixels and kMiddleBelowPixels); null: none. The middle one has
    // about half the triangles (a cylinder or cone: three quarters), the coarse one a quarter (half).
    std::shared_ptr<const Mesh> middle;
    std::shared_ptr<const Mesh> coarse;

    // Unit-sized primitives: cube (1 x 1 x 1), sphere (diameter 1), capsule (height 2, diameter
    // 1, along y), cylinder (height 2, diameter 1), cone (height 1, base diameter 1), plane
    // (10 x 10 on xz, facing +y), quad (1 x 1 on xy, facing -z) and torus (outer diameter 1, in xz).
    static std::optional<Mesh> Primitive(std::string_view name);
    static bool IsPrimitiveName(std::string_view name);
    // The middle and coarse versions of a curved primitive (sphere, capsule, torus: three
    // quarters and half of the rings and segments; cylinder, cone: of the segments), or nothing.
    static std::optional<Mesh> MiddlePrimitive(std::string_view name);
    static std::optional<Mesh> CoarsePrimitive(std::string_view name);
    // Reads a Wavefront OBJ subset: v, vn, f (polygons are fanned; "a/b/c", "a//c" and "a"
    // forms), and g / usemtl lines, each of which starts a new sub-mesh. Faces without normals
    // get flat ones. Throws ContentError naming the file and line on anything it cannot read.
    static Mesh LoadObj(const std::filesystem::path& file, const std::string& label);

    // Recomputes the bounding sphere from the vertices.
    void RecalculateBounds();
    // Makes every triangle wind counter-clockwise towards its vertex normals.
    void FixWinding();
};

}  // namespace engine
