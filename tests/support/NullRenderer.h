#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing; counts what it was asked to draw (headless runs, tests, benchmarks).
class NullRenderer : public Renderer {
public:
    void BeginFrame(int, int) override {
        drawCalls_ = 0;
        instances_ = 0;
        overlayVertices_ = 0;
        worldOverlayVertices_ = 0;
        ++frames_;
    }
    void BeginView(const ViewSetup&, const SceneLighting&) override {}
    void DrawMesh(const Mesh&, const SubMesh&, const MeshInstance*, size_t count, bool) override {
        ++drawCalls_;
        instances_ += count;
    }
    void DrawParticles(const ParticleInstance*, size_t count) override {
        ++drawCalls_;
        instances_ += count;
    }
    void DrawWorldOverlay(const WorldOverlayVertex*, size_t count, const OverlayTexture&) override {
        ++drawCalls_;
        worldOverlayVertices_ += count;
    }
    void DrawOverlay(const OverlayVertex*, size_t count, const OverlayTexture&) override {
        ++drawCalls_;
        overlayVertices_ += count;
    }
    void EndFrame() override {}

    size_t Instances() const { return instances_; }
    size_t OverlayVertices() const { return overlayVertices_; }
    size_t WorldOverlayVertices() const { return worldOverlayVertices_; }
    long Frames() const { return frames_; }

private:
    size_t instances_ = 0;
    size_t overlayVertices_ = 0;
    size_t worldOverlayVertices_ = 0;
    long frames_ = 0;
};

}  // namespace engine
