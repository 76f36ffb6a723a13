/*
 * Stands in for a drawing back end by adding up the sizes of the batches it receives. Starting a
 * frame clears the per-frame totals, so they stay readable after the frame ends and until the next
 * one begins. The frame count alone keeps growing.
 */
#pragma once
#include "engine/render/Renderer.h"

namespace testing_support {

// Draws nothing; counts what it was asked to draw (tests and benchmarks).
class NullRenderer : public engine::Renderer {
public:
    void BeginFrame(int, int) override {
        drawCalls_ = 0;
        instances_ = 0;
        overlayVertices_ = 0;
        worldOverlayVertices_ = 0;
        ++frames_;
    }
    void BeginView(const engine::ViewSetup&, const engine::SceneLighting&) override {}
    void DrawMesh(const engine::Mesh&, const engine::SubMesh&, const engine::MeshInstance*, size_t count,
                  bool) override {
        ++drawCalls_;
        instances_ += count;
    }
    void DrawParticles(const engine::ParticleInstance*, size_t count) override {
        ++drawCalls_;
        // Particles share this total with meshes: a mesh batch of 5 and a particle batch of 12
        // give 17 instances over 2 draw calls.
        instances_ += count;
    }
    void DrawWorldOverlay(const engine::WorldOverlayVertex*, size_t count, const engine::OverlayTexture&) override {
        ++drawCalls_;
        worldOverlayVertices_ += count;
    }
    void DrawOverlay(const engine::OverlayVertex*, size_t count, const engine::OverlayTexture&) override {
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

}  // namespace testing_support
