/*
 * Connects a renderer component to the mesh library and the render system. A mesh name, from a
 * field or from SetMesh, is resolved through the current runtime's library, and enabling or
 * disabling the component adds it to or removes it from the render system.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void FieldTraits<MeshAsset>::Read(const Json& j, MeshAsset& v, LoadContext& ctx) {
    std::string name;
    FieldTraits<std::string>::Read(j, name, ctx);
    Runtime* runtime = Runtime::Current();
    if (!runtime) ctx.Fail("meshes can only be read while a runtime runs");
    try {
        v.mesh = runtime->GetSystem<MeshLibrary>().Get(name);
    } catch (const ContentError& e) {
        ctx.Fail(e.what());
    }
}

void MeshRenderer::SetMesh(const std::string& name) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw ContentError("mesh '" + name + "': no runtime");
    mesh.mesh = runtime->GetSystem<MeshLibrary>().Get(name);
    // A negative index means the render system does not hold this renderer, so there is nothing to
    // re-slot.
    if (systemIndex_ >= 0) runtime->GetSystem<RenderSystem>().Reslot(*this);
}

Material& MeshRenderer::GetMaterial(size_t index) {
    if (index >= materials.size())
        throw std::out_of_range("material " + std::to_string(index) + " of " + Owner().Name() +
                                "'s renderer, which has " + std::to_string(materials.size()));
    return materials[index];
}

const Material& MeshRenderer::GetMaterial(size_t index) const {
    // Shares the range check above; the const return type keeps the caller from changing the
    // material.
    return const_cast<MeshRenderer*>(this)->GetMaterial(index);
}

void MeshRenderer::OnEnable() {
    if (Runtime* runtime = Runtime::Current()) runtime->GetSystem<RenderSystem>().Add(*this);
}

void MeshRenderer::OnDisable() {
    // FindSystem may give null, and then there is no list to leave.
    if (Runtime* runtime = Runtime::Current())
        if (RenderSystem* system = runtime->FindSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
