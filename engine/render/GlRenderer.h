#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// The OpenGL backend: 3.3 core on the desktop (functions loaded by epoxy), WebGL 2 in the
// browser (see GlApi.h). Shaders use only what GLSL ES 3.0 also has, so the same sources serve
// both with another version line. Meshes are uploaded on first draw and kept; instance data streams per draw.
// The scene (everything before the screen-space interface) may be drawn at a fraction of the
// window's resolution and stretched over it, at a set render scale or an automatic one.
class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void BeginFrame(int width, int height) override;
    void BeginView(const ViewSetup& view, const SceneLighting& lighting) override;
    void DrawMesh(const Mesh& mesh, const SubMesh& subMesh, const MeshInstance* instances, size_t count,
                  bool transparent) override;
    void DrawParticles(const ParticleInstance* particles, size_t count) override;
    void DrawWorldOverlay(const WorldOverlayVertex* vertices, size_t count, const OverlayTexture& texture) override;
    void DrawOverlay(const OverlayVertex* vertices, size_t count, const OverlayTexture& texture) override;
    void EndFrame() override;

    // The scene's resolution as a fraction of the window's, in (0, 1]; 0 chooses it
    // automatically (lower when frames run long). Default 1.
    void SetRenderScale(float scale);
    // The scale the next frame's scene is drawn at.
    float Scale() const;
    float SceneScale() const override { return static_cast<float>(sceneHeight_) / static_cast<float>(height_); }

    static constexpr double kSlowFrameSeconds = 1.0 / 50;  // frames longer than this on average run long
    static constexpr int kScaleWindowFrames = 15;          // frames averaged before each decision
    static constexpr float kScaleStep = 0.125f;            // scales chosen are whole steps
    static constexpr float kMinimumScale = 0.5f;

    // WebGL 2 through a CPU rasteriser (SwiftShader) runs each instance of an instanced draw as a
    // draw of its own, at a cost per draw: there a mesh drawn more than once a frame is kept as
    // kCopiesPerDraw copies (at most kMaxCopyVertices vertices in all), and one plain draw takes
    // that many instances, their data in uniforms.
#ifdef ELEMENT_RUN_OPENGL_ES
    static constexpr bool kDrawCopies = true;
#else
    static constexpr bool kDrawCopies = false;
#endif
    static constexpr size_t kCopiesPerDraw = 32;  // the size of uCopies in the shader, in instances
    static constexpr size_t kMaxCopyVertices = 32768;

    // The frame drawn so far as RGBA rows, top row first (for screenshots).
    void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

private:
    struct GpuMesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        // As copies (kDrawCopies): how many (0: not made yet, 1: not kept as copies), and where each
        // sub-mesh's copies start in copiesIndexBuffer.
        int copies = 0;
        unsigned copiesVao = 0, copiesVertexBuffer = 0, copiesIndexBuffer = 0;
        std::vector<uint32_t> copiesFirstIndex;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint32_t version = 0;
    };
    GpuMesh& Upload(const Mesh& mesh);
    bool UploadCopies(const Mesh& mesh, GpuMesh& g);
    bool DrawCopies(const Mesh& mesh, const SubMesh& subMesh, const MeshInstance* instances, size_t count);
    unsigned TextureFor(const OverlayTexture& texture);
    // Blended, unculled triangles that write no depth, with `program` in use and its depth test
    // set: `count` vertices of `stride` bytes streamed into `buffer` and drawn through `vao`.
    void DrawOverlayTriangles(unsigned program, unsigned vao, unsigned buffer, const void* vertices, size_t count,
                              size_t stride, const OverlayTexture& texture);

    void BindSceneTarget();
    void ResolveScene();
    void DrawPendingSky();
    void AdaptScale();

    int width_ = 1, height_ = 1;
    int sceneWidth_ = 1, sceneHeight_ = 1;    // this frame's scene resolution
    int targetWidth_ = 0, targetHeight_ = 0;  // the size the scene target was made at
    bool scaled_ = false;                     // the scene is being drawn into the scene target
    bool skyPending_ = false;                 // the view's sky is still to be painted
    // The scene target: a colour texture (stretched over the window by a triangle) and a depth buffer.
    unsigned sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    float renderScale_ = 1.0f;  // set; 0: automatic
    float autoScale_ = 1.0f;
    int windowFrames_ = 0;      // frames measured in the current window
    double windowSeconds_ = 0;  // their total duration
    std::chrono::steady_clock::time_point lastFrameEnd_{};
    unsigned meshCopiesProgram_ = 0;  // kDrawCopies only
    int copiesLocation_ = -1;
    unsigned meshProgram_ = 0, skyProgram_ = 0, upscaleProgram_ = 0, particleProgram_ = 0, overlayProgram_ = 0,
             worldOverlayProgram_ = 0;
    unsigned instanceBuffer_ = 0;
    unsigned emptyVao_ = 0;
    unsigned particleVao_ = 0, particleBuffer_ = 0, quadBuffer_ = 0;
    unsigned overlayVao_ = 0, overlayBuffer_ = 0;
    unsigned worldOverlayVao_ = 0, worldOverlayBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    std::vector<GpuMesh> meshes_;  // by batch slot
    std::unordered_map<uint64_t, GpuTexture> textures_;
    Matrix4x4 view_;
    Matrix4x4 viewProjection_;
};

}  // namespace engine
