#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderGrid.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"

namespace engine {

class Runtime;
class MeshRenderer;
class Light;
class Fog;
class Camera;
class ParticleRenderer;

// Draws the frame: for every enabled camera (in depth order) it culls the mesh renderers
// against the view (through a grid over the ground, so culling costs what is in view), batches opaque sub-meshes by mesh so each shared mesh is one instanced
// draw, sorts transparent ones back to front, then draws the world-space canvases and particles
// and, after the last camera, the screen-space canvases and, when shown (F2), the in-game log
// window. Without an attached backend (headless runs) it draws nothing.
// Steady frames allocate nothing: every list keeps its capacity.
class RenderSystem : public EngineSystem {
public:
    static constexpr int kFrameOrder = 700;  // see EngineSystem
    // A shared mesh with a coarse version is drawn with it while every opaque copy in view has
    // a bounding sphere whose radius on screen is below this (pixels; a transparent copy is
    // judged alone): the silhouette of the coarse sphere then strays from the round one by under
    // a pixel, and the vertex work, which bounds frames on a CPU rasteriser, falls to a quarter.
    static constexpr float kCoarseBelowPixels = 40.0f;

    explicit RenderSystem(Runtime& runtime);

    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* GetRenderer() const { return renderer_; }

    void Render() override;
    // Draws one frame now with the attached backend (what Render does each frame).
    void DrawFrame();

    // Renderers drawn (after culling) in the last frame, summed over cameras.
    size_t LastVisibleCount() const { return lastVisible_; }
    size_t RendererCount() const { return renderers_.size(); }

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Reslot(MeshRenderer& renderer);
    void AddLight(Light& light) { lights_.push_back(&light); }
    void RemoveLight(Light& light);
    void AddFog(Fog& fog) { fogs_.push_back(&fog); }
    void RemoveFog(Fog& fog);
    void AddParticles(ParticleRenderer& particles) { particles_.push_back(&particles); }
    void RemoveParticles(ParticleRenderer& particles);

private:
    struct Bucket {
        const Mesh* mesh = nullptr;
        uint32_t subMesh = 0;
        std::vector<MeshInstance> instances;
        float largestPixels = 0;  // the largest screen radius among them, for meshes with a coarse version
    };
    struct TransparentItem {
        float distance;
        uint32_t order;
        const Mesh* mesh;
        uint32_t subMesh;
        MeshInstance instance;
    };

    void EnsureBuckets(const Mesh& mesh);
    void DrawUi();
    void DrawWorldUi(Vector3 eye, Vector3 forward);
    void DrawLogWindow();
    void DrawParticles();
    void DrawCamera(const Camera& camera);
    SceneLighting CurrentLighting() const;

    Runtime& runtime_;
    Renderer* renderer_ = nullptr;
    std::vector<OverlayVertex> overlay_;
    std::vector<WorldOverlayVertex> worldOverlay_;
    std::vector<MeshRenderer*> renderers_;
    RenderGrid grid_;
    std::vector<RenderGrid::Visible> visible_;
    std::vector<Light*> lights_;
    std::vector<Fog*> fogs_;
    std::vector<int> firstBucketOfSlot_;
    std::vector<Bucket> buckets_;
    std::vector<TransparentItem> transparent_;
    std::vector<MeshInstance> transparentRun_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleRenderer*> particles_;
    std::vector<ParticleInstance> particleInstances_;
    std::vector<Font::Quad> glyphs_;
    std::string line_;
    size_t lastVisible_ = 0;
};

}  // namespace engine
