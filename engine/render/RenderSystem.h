#pragma once
#include <array>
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
// against the view (through a grid over the ground, so culling costs what is in view), leaves
// out what the fog hides wholly, batches opaque sub-meshes by mesh so each shared mesh is one
// instanced draw (or one per level of detail in view), sorts transparent ones back to front,
// then draws the world-space canvases and particles and, after the last camera, the
// screen-space canvases and, when shown (F2), the in-game log window. Without an attached
// backend (headless runs) it draws nothing.
// Steady frames allocate nothing: every list keeps its capacity.
class RenderSystem : public EngineSystem {
public:
    static constexpr int kFrameOrder = 700;  // see EngineSystem
    // A copy of a mesh with lower levels of detail is drawn with its coarse version while the
    // radius of its bounding sphere, in pixels drawn (the window's times the render scale), is
    // below kCoarseBelowPixels, else with its middle version while below kMiddleBelowPixels: the
    // silhouette of a sphere then strays from the round one by under a pixel, and the vertex
    // work, which bounds frames on a CPU rasteriser, falls to a quarter or a half.
    static constexpr float kCoarseBelowPixels = 40.0f;
    static constexpr float kMiddleBelowPixels = 80.0f;
    // The opaque copies of a shared mesh are one draw, split by level of detail only where it
    // pays: a coarser level joins the finer one's draw unless drawing it apart saves at least this
    // many vertex indices (about 2 ms of vertex work on a CPU rasteriser; on a GPU, where vertex
    // work is cheap and draws cost driver time, a split smaller than that is not worth a draw).
    static constexpr size_t kSplitSavesIndices = 32768;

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
    static constexpr int kDetailLevels = 3;  // full, middle, coarse
    struct Bucket {
        const Mesh* mesh = nullptr;
        uint32_t subMesh = 0;
        std::array<std::vector<MeshInstance>, kDetailLevels> instances;  // the copies in view by level of detail
    };
    struct TransparentItem {
        float distance;
        uint32_t order;
        const Mesh* mesh;
        uint32_t subMesh;
        MeshInstance instance;
    };

    void EnsureBuckets(const Mesh& mesh);
    // The level of detail a copy `pixels` in radius is drawn at (0: full, 1: middle, 2: coarse).
    static int DetailFor(const Mesh& mesh, float pixels);
    void DrawOpaque(const Bucket& b);
    void DrawGroup(const Bucket& b, int from, int to);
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
    std::vector<MeshInstance> merged_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleRenderer*> particles_;
    std::vector<ParticleInstance> particleInstances_;
    std::vector<Font::Quad> glyphs_;
    std::string line_;
    size_t lastVisible_ = 0;
};

}  // namespace engine
