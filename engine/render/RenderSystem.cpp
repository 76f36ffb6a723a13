#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/services/LogWindow.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Sprite.h"

namespace engine {
namespace {
// What a UI batch is textured with.
OverlayTexture TextureOf(const Sprite* sprite) {
    OverlayTexture texture;
    if (sprite) {
        texture.key = sprite->Id();
        texture.pixels = sprite->Pixels().data();
        texture.width = sprite->Width();
        texture.height = sprite->Height();
        texture.channels = sprite->Channels();
        texture.version = sprite->Version();
    }
    return texture;
}

// Calls draw(vertex) for the vertices of one batch's triangles in order.
template <class Fn>
void ForBatchVertices(const UiDrawList& list, const UiBatch& batch, Fn draw) {
    const uint32_t end =
        std::min<uint32_t>(batch.firstIndex + batch.indexCount, static_cast<uint32_t>(list.indices.size()));
    for (uint32_t i = batch.firstIndex; i < end; ++i) {
        const uint32_t v = list.indices[i];
        if (v < list.vertices.size()) draw(list.vertices[v]);
    }
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// The mesh drawn for `mesh` at a level of detail: the finest it has at or above that level.
const Mesh& AtDetail(const Mesh& mesh, int level) {
    if (level >= 2 && mesh.coarse) return *mesh.coarse;
    if (level >= 1 && mesh.middle) return *mesh.middle;
    return mesh;
}

uint32_t IndexCount(const Mesh& mesh, uint32_t subMesh) { return mesh.subMeshes[subMesh].indexCount; }
}  // namespace

RenderSystem::RenderSystem(Runtime& runtime) : runtime_(runtime) {}

void RenderSystem::Add(MeshRenderer& renderer) {
    if (renderer.systemIndex_ >= 0) return;
    renderer.systemIndex_ = static_cast<int32_t>(renderers_.size());
    renderers_.push_back(&renderer);
    grid_.Add(renderer);
    if (const Mesh* mesh = renderer.GetMesh()) EnsureBuckets(*mesh);
}

void RenderSystem::Remove(MeshRenderer& renderer) {
    const int32_t index = renderer.systemIndex_;
    if (index < 0) return;
    MeshRenderer* last = renderers_.back();
    renderers_[static_cast<size_t>(index)] = last;
    last->systemIndex_ = index;
    renderers_.pop_back();
    renderer.systemIndex_ = -1;
    grid_.Remove(renderer);
}

void RenderSystem::Reslot(MeshRenderer& renderer) {
    if (const Mesh* mesh = renderer.GetMesh()) EnsureBuckets(*mesh);
    grid_.Rebin(renderer);
}

void RenderSystem::RemoveLight(Light& light) { EraseValue(lights_, &light); }
void RenderSystem::RemoveFog(Fog& fog) { EraseValue(fogs_, &fog); }
void RenderSystem::RemoveParticles(ParticleRenderer& particles) { EraseValue(particles_, &particles); }

// Gives each sub-mesh of a mesh one bucket, in a consecutive run, the first time the mesh is seen.
// If slot 0 has one sub-mesh and slot 3 then arrives with two, the table becomes 0, -1, -1, 1 and
// slot 3 owns buckets 1 and 2.
void RenderSystem::EnsureBuckets(const Mesh& mesh) {
    const auto slot = static_cast<size_t>(mesh.batchSlot);
    if (mesh.batchSlot < 0) return;
    if (slot >= firstBucketOfSlot_.size()) firstBucketOfSlot_.resize(slot + 1, -1);
    if (firstBucketOfSlot_[slot] >= 0) return;
    firstBucketOfSlot_[slot] = static_cast<int>(buckets_.size());
    for (uint32_t s = 0; s < mesh.subMeshes.size(); ++s) {
        Bucket b;
        // A bare pointer: the mesh has to outlive the bucket. MeshLibrary holds on to the meshes
        // it hands out.
        b.mesh = &mesh;
        b.subMesh = s;
        buckets_.push_back(std::move(b));
    }
}

int RenderSystem::DetailFor(const Mesh& mesh, float pixels) {
    if (mesh.coarse && pixels < kCoarseBelowPixels) return 2;
    if (mesh.middle && pixels < kMiddleBelowPixels) return 1;
    return 0;
}

SceneLighting RenderSystem::CurrentLighting() const {
    SceneLighting l;
    if (!lights_.empty()) {
        const Light& light = *lights_.front();
        l.lightDirection = light.GetTransform().Forward();
        l.lightColor = light.color * light.intensity;
        l.skyAmbient = light.skyColor * light.ambientIntensity;
        l.groundAmbient = light.groundColor * light.ambientIntensity;
    } else {
        // No light in the scene: a soft light from above and behind the viewer.
        l.lightDirection = Vector3(0.3f, -0.8f, 0.5f).Normalized();
        l.lightColor = Color(0.8f, 0.8f, 0.8f, 1);
        l.skyAmbient = Color(0.5f, 0.5f, 0.55f, 1);
        l.groundAmbient = Color(0.3f, 0.3f, 0.3f, 1);
    }
    if (!fogs_.empty()) {
        const Fog& fog = *fogs_.front();
        l.fog = true;
        l.fogColor = fog.color;
        l.fogStart = fog.startDistance;
        // Keeps the end beyond the start, so the fog range has a positive length. A start of 50
        // with an end of 20 gives an end of 50.001.
        l.fogEnd = std::max(fog.endDistance, fog.startDistance + 1e-3f);
    }
    return l;
}

void RenderSystem::Render() {
    if (renderer_) DrawFrame();
}

void RenderSystem::DrawFrame() {
    renderer_->BeginFrame(Screen::Width(), Screen::Height());
    lastVisible_ = 0;
    cameras_.clear();
    for (size_t i = 0; i < Camera::EnabledCount(); ++i) cameras_.push_back(&Camera::Enabled(i));
    // Insertion sort: stable by depth, and allocation-free.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);
    if (!cameras_.empty()) grid_.BeginFrame(cameras_.front()->GetTransform().Position());
    for (Camera* camera : cameras_) DrawCamera(*camera);
    grid_.EndFrame();
    DrawUi();
    DrawLogWindow();
    renderer_->EndFrame();
}

void RenderSystem::DrawCamera(const Camera& camera) {
    ViewSetup view;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.cameraPosition = camera.GetTransform().Position();
    view.clear = camera.clearFlags;
    view.background = camera.backgroundColor;
    view.skyTop = camera.skyTopColor;
    view.skyHorizon = camera.skyHorizonColor;
    const SceneLighting lighting = CurrentLighting();
    renderer_->BeginView(view, lighting);

    const Frustum frustum = Frustum::FromViewProjection(view.projection * view.view);
    const Vector3 eye = view.cameraPosition;
    const Vector3 forward = camera.GetTransform().Forward();

    for (Bucket& b : buckets_)
        for (std::vector<MeshInstance>& copies : b.instances) copies.clear();
    transparent_.clear();
    grid_.Cull(frustum, visible_);
    // A surface wholly past the fog's end is painted exactly the fog colour. When that is the
    // colour behind it (the sky below the horizon, or the solid background), what lies wholly
    // past the end and below the eye cannot be seen, and is not drawn: a far track is mostly that.
    const Color behind = view.clear == CameraClear::Sky ? view.skyHorizon : view.background;
    const bool fogHides = lighting.fog && !camera.orthographic && behind.WithAlpha(1) == lighting.fogColor.WithAlpha(1);
    // Pixels drawn per world unit of radius: at unit depth in perspective, anywhere when
    // orthographic (the scene may be drawn below the window's resolution).
    const float pixelsPerUnit =
        view.projection.m[5] * 0.5f * static_cast<float>(Screen::Height()) * renderer_->SceneScale();
    for (const RenderGrid::Visible& v : visible_) {
        const MeshRenderer* r = v.renderer;
        const Mesh* mesh = r->GetMesh();
        if (fogHides && v.center.y + v.radius < eye.y &&
            (v.center - eye).SqrMagnitude() > (lighting.fogEnd + v.radius) * (lighting.fogEnd + v.radius))
            continue;
        ++lastVisible_;
        // Its radius drawn, in pixels (anything at or behind the eye counts as large).
        int detail = 0;
        if (mesh->coarse || mesh->middle) {
            const float depth = camera.orthographic ? 1.0f : Vector3::Dot(v.center - eye, forward);
            detail = depth > 0 ? DetailFor(*mesh, v.radius * pixelsPerUnit / depth) : 0;
        }
        const int first = firstBucketOfSlot_[static_cast<size_t>(mesh->batchSlot)];
        for (uint32_t s = 0; s < mesh->subMeshes.size(); ++s) {
            const Material& m = r->materials[std::min<size_t>(s, r->materials.size() - 1)];
            MeshInstance instance{*v.model, m.GetColor().WithAlpha(m.Alpha()), m.GetEmission()};
            if (m.IsTransparent()) {
                if (m.Alpha() <= 0.0f) continue;
                transparent_.push_back({Vector3::Dot(v.center - eye, forward),
                                        static_cast<uint32_t>(transparent_.size()), &AtDetail(*mesh, detail), s,
                                        instance});
            } else {
                buckets_[static_cast<size_t>(first) + s].instances[static_cast<size_t>(detail)].push_back(instance);
            }
        }
    }
    for (const Bucket& b : buckets_) DrawOpaque(b);

    // Back to front; equal distances keep the order the renderers were found in.
    std::sort(transparent_.begin(), transparent_.end(), [](const TransparentItem& a, const TransparentItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    // Neighbours in that order that share a sub-mesh are drawn as one instanced call (instances
    // blend in the order given, so the order is kept).
    for (size_t i = 0; i < transparent_.size();) {
        const TransparentItem& first = transparent_[i];
        transparentRun_.clear();
        for (;
             i < transparent_.size() && transparent_[i].mesh == first.mesh && transparent_[i].subMesh == first.subMesh;
             ++i)
            transparentRun_.push_back(transparent_[i].instance);
        renderer_->DrawMesh(*first.mesh, first.mesh->subMeshes[first.subMesh], transparentRun_.data(),
                            transparentRun_.size(), true);
    }

    DrawWorldUi(eye, forward);
    DrawParticles();
}

}  // namespace engine

namespace engine {

// From the finest level of detail in view to the coarsest, the copies of a coarser level are
// drawn apart only when that saves more than kSplitSavesIndices over drawing them with the finer
// group's mesh; otherwise they join it (a draw call has its own cost).
void RenderSystem::DrawOpaque(const Bucket& b) {
    int first = -1;  // the finest level of the group being gathered
    for (int level = 0; level <= kDetailLevels; ++level) {
        const bool end = level == kDetailLevels;
        if (!end && b.instances[static_cast<size_t>(level)].empty()) continue;
        if (first >= 0 && !end) {
            const size_t saved =
                b.instances[static_cast<size_t>(level)].size() *
                (IndexCount(AtDetail(*b.mesh, first), b.subMesh) - IndexCount(AtDetail(*b.mesh, level), b.subMesh));
            if (saved < kSplitSavesIndices) continue;
        }
        if (first >= 0) DrawGroup(b, first, level);
        first = level;
    }
}

// One draw of the copies at levels [from, to) with the mesh of level `from`.
void RenderSystem::DrawGroup(const Bucket& b, int from, int to) {
    const Mesh& mesh = AtDetail(*b.mesh, from);
    const std::vector<MeshInstance>* only = nullptr;
    int filled = 0;
    for (int level = from; level < to; ++level) {
        const std::vector<MeshInstance>& copies = b.instances[static_cast<size_t>(level)];
        if (copies.empty()) continue;
        only = &copies;
        ++filled;
    }
    if (filled > 1) {
        merged_.clear();
        for (int level = from; level < to; ++level) {
            const std::vector<MeshInstance>& copies = b.instances[static_cast<size_t>(level)];
            merged_.insert(merged_.end(), copies.begin(), copies.end());
        }
        only = &merged_;
    }
    renderer_->DrawMesh(mesh, mesh.subMeshes[b.subMesh], only->data(), only->size(), false);
}

// Expands each batch's indices into a plain vertex list and issues one call per batch, in list
// order, so later batches land on top. The z of the UI vertices is not passed on.
void RenderSystem::DrawUi() {
    EventSystem* ui = runtime_.FindSystem<EventSystem>();
    if (!ui) return;
    const UiDrawList& list = ui->BuildDrawList();
    for (const UiBatch& batch : list.batches) {
        overlay_.clear();
        ForBatchVertices(list, batch, [this](const UiVertex& u) {
            overlay_.push_back({u.position.x, u.position.y, u.uv.x, u.uv.y, u.color});
        });
        renderer_->DrawOverlay(overlay_.data(), overlay_.size(), TextureOf(batch.texture));
    }
}

// The list is built anew for each camera, because it depends on the eye position and view
// direction.
void RenderSystem::DrawWorldUi(Vector3 eye, Vector3 forward) {
    EventSystem* ui = runtime_.FindSystem<EventSystem>();
    if (!ui) return;
    const UiDrawList& list = ui->BuildWorldDrawList(eye, forward);
    for (const UiBatch& batch : list.batches) {
        worldOverlay_.clear();
        ForBatchVertices(list, batch, [this](const UiVertex& u) {
            worldOverlay_.push_back({u.position.x, u.position.y, u.position.z, u.uv.x, u.uv.y, u.color});
        });
        renderer_->DrawWorldOverlay(worldOverlay_.data(), worldOverlay_.size(), TextureOf(batch.texture));
    }
}

}  // namespace engine

namespace engine {

void RenderSystem::DrawParticles() {
    // Particles of all systems go into one call, in list order and without sorting by depth. The
    // factor converts degrees to radians: 90 becomes about 1.571.
    particleInstances_.clear();
    for (const ParticleRenderer* r : particles_) {
        const ParticleSystem* system = r->System();
        if (!system) continue;
        for (const Particle& p : system->Particles())
            particleInstances_.push_back({p.position, p.size, p.color, p.rotation * 0.017453292f});
    }
    if (!particleInstances_.empty()) renderer_->DrawParticles(particleInstances_.data(), particleInstances_.size());
}

// The newest entries first, "[category] key: value" in each entry's colour, on a dark panel
// over the top of the screen.
void RenderSystem::DrawLogWindow() {
    LogWindow* window = runtime_.FindSystem<LogWindow>();
    if (!window || !window->Visible()) return;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float lineHeight = std::max(16.0f, w / 24.0f);
    const float panelBottom = h * 0.55f;
    overlay_.clear();
    const Color shade(0.02f, 0.03f, 0.06f, 0.78f);
    for (auto [x, y] : {std::pair{0.0f, panelBottom}, std::pair{w, panelBottom}, std::pair{w, h},
                        std::pair{0.0f, panelBottom}, std::pair{w, h}, std::pair{0.0f, h}})
        overlay_.push_back({x, y, 0, 0, shade});
    renderer_->DrawOverlay(overlay_.data(), overlay_.size(), OverlayTexture{});

    const Font& font = Font::Default();
    const Sprite& atlas = *font.Atlas();
    overlay_.clear();
    float top = h - lineHeight * 0.4f;
    for (size_t i = window->Count(); i-- > 0 && top - lineHeight > panelBottom;) {
        const LogWindowEntry& entry = window->Entry(i);
        line_.clear();
        line_.append("[").append(entry.category).append("] ").append(entry.key).append(": ").append(entry.value);
        Font::Layout layout;
        layout.size = lineHeight * 0.8f;
        layout.box = Rect{lineHeight * 0.5f, top - lineHeight, w - lineHeight, lineHeight};
        layout.anchor = TextAnchor::MiddleLeft;
        layout.wrap = false;
        font.LayOut(line_, layout, glyphs_);
        for (const Font::Quad& q : glyphs_) {
            const OverlayVertex a{q.rect.XMin(), q.rect.YMin(), q.uvMin.x, q.uvMax.y, entry.color};
            const OverlayVertex b{q.rect.XMin(), q.rect.YMax(), q.uvMin.x, q.uvMin.y, entry.color};
            const OverlayVertex c{q.rect.XMax(), q.rect.YMax(), q.uvMax.x, q.uvMin.y, entry.color};
            const OverlayVertex d{q.rect.XMax(), q.rect.YMin(), q.uvMax.x, q.uvMax.y, entry.color};
            for (const OverlayVertex& v : {a, b, c, a, c, d}) overlay_.push_back(v);
        }
        top -= lineHeight;
    }
    renderer_->DrawOverlay(overlay_.data(), overlay_.size(), TextureOf(&atlas));
}

}  // namespace engine
