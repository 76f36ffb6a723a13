#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace engine {

// One drawn copy of a sub-mesh: its world matrix and its material's colours (alpha is the
// material's colour alpha times its opacity).
struct MeshInstance {
    Matrix4x4 model;
    Color color;
    Color emission;
};

// A camera-facing particle quad.
struct ParticleInstance {
    Vector3 position;
    float size;
    Color color;
    float rotation;  // radians, about the view axis
};

// A vertex of the screen-space overlay (pixels, origin bottom left).
struct OverlayVertex {
    float x, y;
    float u, v;
    Color color;
};

// A vertex of a world-space canvas (world units).
struct WorldOverlayVertex {
    float x, y, z;
    float u, v;
    Color color;
};

// What the overlay's triangles are textured with: nothing (white), or RGBA / single-channel
// (alpha) pixels owned by the caller. `version` changes when the pixels change.
struct OverlayTexture {
    uint64_t key = 0;  // unique identity of the source (0: untextured), for the backend's texture cache
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int channels = 4;  // 4: RGBA, 1: alpha only (font atlases)
    uint32_t version = 0;
};

struct ViewSetup {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 cameraPosition;
    CameraClear clear = CameraClear::Sky;
    Color background;
    Color skyTop;
    Color skyHorizon;
};

struct SceneLighting {
    Vector3 lightDirection;  // the way the light travels
    Color lightColor;        // colour times intensity
    Color skyAmbient;
    Color groundAmbient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0;
    float fogEnd = 1;
};

// A drawing backend: the render system culls and batches, the backend only draws. Every call
// between BeginFrame and EndFrame draws into the frame in the order given.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void BeginFrame(int width, int height) = 0;
    // Clears (or paints the sky) and sets the camera and lights for the draws that follow.
    virtual void BeginView(const ViewSetup& view, const SceneLighting& lighting) = 0;
    // Draws `count` copies of one sub-mesh in one call; transparent ones blend without
    // writing depth.
    virtual void DrawMesh(const Mesh& mesh, const SubMesh& subMesh, const MeshInstance* instances, size_t count,
                          bool transparent) = 0;
    virtual void DrawParticles(const ParticleInstance* particles, size_t count) = 0;
    // World-space triangles (three vertices each) seen by the current view: blended, hidden
    // behind what is nearer in the depth buffer, and writing no depth themselves.
    virtual void DrawWorldOverlay(const WorldOverlayVertex* vertices, size_t count, const OverlayTexture& texture) = 0;
    // Screen-space triangles (three vertices each) blended over everything drawn so far.
    virtual void DrawOverlay(const OverlayVertex* vertices, size_t count, const OverlayTexture& texture) = 0;
    virtual void EndFrame() = 0;

    // Draw calls issued since the last BeginFrame.
    int DrawCalls() const { return drawCalls_; }
    // This frame's scene resolution as a fraction of the window's (see GlRenderer::SetRenderScale).
    virtual float SceneScale() const { return 1.0f; }

protected:
    int drawCalls_ = 0;
};

}  // namespace engine
