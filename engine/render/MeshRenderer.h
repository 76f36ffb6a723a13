#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// A designer's mesh choice: a primitive name or a file under content/meshes/, resolved when
// the field is read so a missing mesh is a content error naming it.
struct MeshAsset {
    std::shared_ptr<const Mesh> mesh;
};
template <>
struct FieldTraits<MeshAsset> {
    static void Read(const Json& j, MeshAsset& v, LoadContext& ctx);
};

// Draws a mesh with a list of materials: sub-mesh i uses material i (sub-meshes beyond the
// list use the last material; materials beyond the sub-meshes are not drawn). The renderer owns
// its materials, so GetMaterial(1).SetColor(c) tints this renderer only.
class MeshRenderer : public Component {
public:
    MeshAsset mesh;                               // primitive name or file; none: nothing drawn
    std::vector<Material> materials{Material()};  // one per sub-mesh; default: one plain white

    ENGINE_FIELDS(MeshRenderer, mesh, materials)

    // Selects a primitive or content mesh by name; throws ContentError when there is none.
    void SetMesh(const std::string& name);
    const Mesh* GetMesh() const { return mesh.mesh.get(); }

    size_t MaterialCount() const { return materials.size(); }
    // This renderer's own material `index`; throws std::out_of_range past the list.
    Material& GetMaterial(size_t index = 0);
    const Material& GetMaterial(size_t index = 0) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    friend class RenderGrid;
    static constexpr int32_t kGridNone = -2;   // not in the grid (disabled)
    static constexpr int32_t kGridLoose = -1;  // on the grid's loose list
    int32_t systemIndex_ = -1;
    int32_t gridCell_ = kGridNone;  // column index, or kGridNone / kGridLoose
    int32_t gridSlot_ = -1;         // index in the column's (or the loose) list
    bool gridStrayed_ = false;      // moved out of its column: stays loose while enabled
    bool gridQueued_ = false;       // on one of the grid's lists of changes for the end of the frame
};

}  // namespace engine
