/*
 * Draws a frame as an ordered series of OpenGL passes. BeginFrame sizes and clears the scene
 * target, and BeginView sets the camera, light and fog that the following mesh, particle and
 * world-canvas draws rely on. BeginView only marks a sky as pending; the next transparent draw,
 * view or resolve paints it. The first screen overlay, or else EndFrame, moves drawing from a
 * reduced-size target to the window, so a frame's scene draws must come before its overlays.
 * EndFrame also times the frame, which may lower the automatic scale for the next one. The OpenGL
 * context must be current throughout, including in the destructor.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "engine/render/GlApi.h"

namespace engine {
namespace {
// After the version line: ES needs a default float precision, and desktop GLSL accepts it.
constexpr const char* kPrecision = "precision highp float;\n";

// Distance fog (see Fog): shared by everything drawn in the scene.
constexpr const char* kFogLibrary = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on (0 or 1)
vec3 Fogged(vec3 color, vec3 world) {
    float fog = uFog.z * clamp((length(world - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    return mix(color, uFogColor, fog);
}
)";

// Lit per vertex: the lighting is diffuse only (no highlight), so across a face it changes
// gently and the interpolated colour matches the per-pixel one closely (exactly on flat faces);
// the rasteriser then interpolates and shades far less per pixel. Fog stays per pixel, as it
// changes unevenly along the long triangles of the track.
// Where a mesh instance's model columns, colour and emission come from (one of the two below).
constexpr const char* kMeshInstanced = R"(
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
)";

// A mesh stored as copies (see GlRenderer::kCopiesPerDraw): each vertex names its copy, whose
// instance is six vectors of uCopies, laid out as MeshInstance.
constexpr const char* kMeshCopies = R"(
layout(location = 2) in float aCopy;
uniform vec4 uCopies[6 * 32];
#define iModel0 uCopies[int(aCopy) * 6]
#define iModel1 uCopies[int(aCopy) * 6 + 1]
#define iModel2 uCopies[int(aCopy) * 6 + 2]
#define iModel3 uCopies[int(aCopy) * 6 + 3]
#define iColor uCopies[int(aCopy) * 6 + 4]
#define iEmission uCopies[int(aCopy) * 6 + 5]
)";

// The iModel, iColor and iEmission names come from kMeshInstanced or kMeshCopies, linked in front
// of this body, so the lighting is written once for both. On an axis scaled by 2 the normal is
// divided by 4 and then multiplied by 2, leaving the factor 1/2 that an inverse transpose would
// give. In the wrapped diffuse, a face at right angles to the light still gets 0.35 / 1.35, about
// 0.26, and the term reaches 0 where the dot product is -0.35.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vWorld;
out vec4 vLit;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a scale-and-rotate matrix without building it: divide by the
    // squared axis scales.
    vec3 axisScale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(axisScale2, vec3(1e-12))));
    // Wrapped diffuse: light falls off softly past the terminator, so shapes read without
    // hard black sides.
    float diffuse = clamp((dot(n, uToLight) + 0.35) / 1.35, 0.0, 1.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vLit = vec4(iColor.rgb * (ambient + uLightColor * diffuse) + iEmission.rgb, iColor.a);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// Fog changes only the colour. The alpha passes through, so a distant transparent mesh takes on
// the fog colour without becoming more or less opaque.
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec4 vLit;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(Fogged(vLit.rgb, vWorld), vLit.a);
}
)";

// Vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), so no vertex buffer is
// needed. With z equal to w the depth is 1, the value the depth buffer is cleared to, which limits
// the sky to pixels no mesh has covered.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Each pixel is taken back to the near and far planes, and the line between the two points is its
// view direction. This holds for orthographic cameras as well, where the rays are parallel. The
// blend rises fast: at up = 0.1 it is 1 - 0.9^6, about 0.47 of the way to the top colour, while
// directions below the horizon clamp to the horizon colour.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = clamp(direction.y, 0.0, 1.0);
    // A narrow warm haze at the horizon that gives way quickly to the deep sky colour.
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, 1.0 - pow(1.0 - up, 6.0)), 1.0);
}
)";

// The scene drawn at a lower resolution, stretched over the window by one triangle that covers
// it: the rasteriser spreads this over its threads, where a framebuffer blit may run on one.
constexpr const char* kUpscaleVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vUv reaches 2 at the oversized triangle's far corners but spans 0 to 1 over the visible window,
// so the whole scene texture is shown exactly once. The texture's linear filter does the
// smoothing.
constexpr const char* kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uScene, vUv);
}
)";

// The corner is turned in the quad's own plane first and then laid along the camera's right and up
// axes, so the particle faces the camera whatever its rotation. Corners run from -0.5 to 0.5,
// which makes iPositionSize.w the full side length in world units; iRotation is in radians.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    float c = cos(iRotation), s = sin(iRotation);
    vec2 r = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c) * iPositionSize.w;
    vec3 world = iPositionSize.xyz + uCameraRight * r.x + uCameraUp * r.y;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The distance from the centre is 0.5 at the middle of a side and about 0.71 at a corner, so the
// alpha has reached 0 before the quad's edge and the square outline never shows. The unrotated
// corner will do because the dot is round.
constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    // A soft round dot.
    float edge = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

// Positions are in pixels from the bottom left, as y is not flipped: on a 450 by 800 screen (0, 0)
// becomes (-1, -1) and (225, 400) becomes the centre.
constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertices are already in world space, so there is no model matrix. vWorld is passed on
// because kWorldOverlayFinish needs it to measure the fog distance.
constexpr const char* kWorldOverlayVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Both canvases' colours; `Finished` (from the canvas's library) gives the final colour.
constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaOnly;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = Finished(vColor * mix(texel, vec4(1.0, 1.0, 1.0, texel.r), uAlphaOnly));
}
)";

// The interface must keep its exact colours, and leaving out the fog library means this program
// has no fog uniforms to set.
constexpr const char* kScreenOverlayFinish = R"(
vec4 Finished(vec4 color) { return color; }
)";

// A world-space canvas is fogged as the meshes around it are.
constexpr const char* kWorldOverlayFinish = R"(
in vec3 vWorld;
vec4 Finished(vec4 color) { return vec4(Fogged(color.rgb, vWorld), color.a); }
)";

// `libraries` hold functions the body calls, in the order they are given.
unsigned Compile(GLenum kind, const char* body, std::initializer_list<const char*> libraries) {
    const unsigned shader = glCreateShader(kind);
    // OpenGL joins these strings in order. The version line has to come first, and GLSL needs a
    // function declared before it is called, so the libraries precede the body.
    std::vector<const char*> sources{kGlslVersion, kPrecision};
    sources.insert(sources.end(), libraries);
    sources.push_back(body);
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader compile failed: ") + log);
    }
    return shader;
}

// The fragment libraries come before the vertex libraries in the parameter list, unlike the shader
// bodies. Both lists have the same type, so swapping them still builds as C++ and fails only when
// the shaders are compiled at run time.
unsigned Link(const char* vertex, const char* fragment, std::initializer_list<const char*> fragmentLibraries = {},
              std::initializer_list<const char*> vertexLibraries = {}) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, vertexLibraries);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, fragmentLibraries);
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; it goes away together with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader link failed: ") + log);
    }
    return program;
}

// Every program is linked up front, so the compiler's own tables can go (Mesa's built-in
// function library, several megabytes); a later compile would load them again.
void ReleaseShaderCompiler() {
#ifndef ELEMENT_RUN_OPENGL_ES
    // Desktop OpenGL has this call only from 4.1 or with the extension, so a plain 3.3 context has
    // to skip it. OpenGL ES has it in its core.
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) return;
#endif
    glReleaseShaderCompiler();
}

// The result is -1 for a name that is not an active uniform, and glUniform calls silently ignore
// -1. A misspelt name therefore shows up as a value that never arrives, not as an error.
GLint U(unsigned program, const char* name) { return glGetUniformLocation(program, name); }
// This and the setters below write to the program in use, not to the one named in the argument, so
// glUseProgram(program) must come first.
void SetVec3(unsigned program, const char* name, float x, float y, float z) { glUniform3f(U(program, name), x, y, z); }
void SetColor3(unsigned program, const char* name, Color c) { glUniform3f(U(program, name), c.r, c.g, c.b); }
void SetMatrix(unsigned program, const char* name, const Matrix4x4& m) {
    // The matrix is stored column by column, as OpenGL expects, so no transpose is requested.
    glUniformMatrix4fv(U(program, name), 1, GL_FALSE, m.m);
}
// GL takes buffer offsets as pointers.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }  // NOLINT(performance-no-int-to-ptr)

// Enables float vertex attribute `index` read from the bound buffer; instanced attributes
// advance once per instance instead of once per vertex.
void FloatAttribute(unsigned index, int components, size_t stride, size_t offset, bool perInstance = false) {
    glEnableVertexAttribArray(index);
    // The vertex array records the buffer bound to GL_ARRAY_BUFFER at this moment, so both must be
    // bound before the call. A stride of 0 means tightly packed values.
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), Offset(offset));
    if (perInstance) glVertexAttribDivisor(index, 1);
}
}  // namespace

// Creates what has a fixed shape: the programs, the streaming vertex layouts and the white
// texture. Mesh buffers, overlay textures and the reduced-size scene target wait until they are
// first needed. A shader that fails to compile or link throws from here.
GlRenderer::GlRenderer() {
    meshProgram_ = Link(kMeshVertex, kMeshFragment, {kFogLibrary}, {kMeshInstanced});
    if (kDrawCopies) {
        meshCopiesProgram_ = Link(kMeshVertex, kMeshFragment, {kFogLibrary}, {kMeshCopies});
        // Looked up once because DrawCopies sets this uniform for every batch.
        copiesLocation_ = U(meshCopiesProgram_, "uCopies");
    }
    skyProgram_ = Link(kSkyVertex, kSkyFragment);
    upscaleProgram_ = Link(kUpscaleVertex, kUpscaleFragment);
    particleProgram_ = Link(kParticleVertex, kParticleFragment);
    overlayProgram_ = Link(kOverlayVertex, kOverlayFragment, {kScreenOverlayFinish});
    // kFogLibrary has to stand before kWorldOverlayFinish, which calls Fogged.
    worldOverlayProgram_ = Link(kWorldOverlayVertex, kOverlayFragment, {kFogLibrary, kWorldOverlayFinish});
    ReleaseShaderCompiler();
    glGenBuffers(1, &instanceBuffer_);
    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes, as the sky and upscale triangles do.
    glGenVertexArrays(1, &emptyVao_);

    // Particles: a unit quad of corners plus streamed instances.
    const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 0, 0);
    glGenBuffers(1, &particleBuffer_);
    // Binding another buffer does not disturb attribute 0, which has already recorded quadBuffer_.
    // One vertex array thus mixes fixed corners with per-particle data.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    constexpr size_t stride = sizeof(ParticleInstance);
    FloatAttribute(1, 4, stride, offsetof(ParticleInstance, position), true);
    FloatAttribute(2, 4, stride, offsetof(ParticleInstance, color), true);
    FloatAttribute(3, 1, stride, offsetof(ParticleInstance, rotation), true);

    glGenVertexArrays(1, &overlayVao_);
    glBindVertexArray(overlayVao_);
    glGenBuffers(1, &overlayBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    constexpr size_t overlayStride = sizeof(OverlayVertex);
    FloatAttribute(0, 2, overlayStride, offsetof(OverlayVertex, x));
    FloatAttribute(1, 2, overlayStride, offsetof(OverlayVertex, u));
    FloatAttribute(2, 4, overlayStride, offsetof(OverlayVertex, color));

    glGenVertexArrays(1, &worldOverlayVao_);
    glBindVertexArray(worldOverlayVao_);
    glGenBuffers(1, &worldOverlayBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, worldOverlayBuffer_);
    constexpr size_t worldStride = sizeof(WorldOverlayVertex);
    FloatAttribute(0, 3, worldStride, offsetof(WorldOverlayVertex, x));
    FloatAttribute(1, 2, worldStride, offsetof(WorldOverlayVertex, u));
    FloatAttribute(2, 4, worldStride, offsetof(WorldOverlayVertex, color));
    glBindVertexArray(0);

    // Stands in for the texture of untextured overlays. Multiplying by white leaves the vertex
    // colour as it is, so the shader needs no separate case.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only one level the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::~GlRenderer() {
    for (GpuMesh& m : meshes_) {
        // A slot can be empty because Upload grows the list up to the highest slot asked for,
        // whether or not the slots below it were drawn.
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
        if (!m.copiesVao) continue;
        glDeleteVertexArrays(1, &m.copiesVao);
        glDeleteBuffers(1, &m.copiesVertexBuffer);
        glDeleteBuffers(1, &m.copiesIndexBuffer);
    }
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture_);
    const unsigned buffers[] = {instanceBuffer_, particleBuffer_, quadBuffer_, overlayBuffer_, worldOverlayBuffer_};
    glDeleteBuffers(5, buffers);
    const unsigned arrays[] = {emptyVao_, particleVao_, overlayVao_, worldOverlayVao_};
    glDeleteVertexArrays(4, arrays);
    // meshCopiesProgram_ is not linked when kDrawCopies is off; deleting program 0 does nothing.
    for (unsigned p : {meshProgram_, meshCopiesProgram_, skyProgram_, upscaleProgram_, particleProgram_,
                       overlayProgram_, worldOverlayProgram_})
        glDeleteProgram(p);
    if (sceneFramebuffer_) {
        glDeleteFramebuffers(1, &sceneFramebuffer_);
        glDeleteTextures(1, &sceneColor_);
        glDeleteRenderbuffers(1, &sceneDepth_);
    }
}

void GlRenderer::BeginFrame(int width, int height) {
    drawCalls_ = 0;
    width_ = width;
    height_ = height;
    const float scale = Scale();
    // Rounded to the nearest pixel and at least 1, as a target needs a size: 450 by 800 at scale
    // 0.75 gives 338 by 600.
    sceneWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    sceneHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // Compares the rounded sizes, not the scale, so a scale too close to 1 to change a pixel skips
    // the extra target and the stretching pass.
    scaled_ = sceneWidth_ != width || sceneHeight_ != height;
    if (scaled_) BindSceneTarget();
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    // glClear obeys the depth mask, and the overlay and sky passes leave it off; without this line
    // the old depths would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

float GlRenderer::Scale() const { return renderScale_ > 0 ? renderScale_ : autoScale_; }

void GlRenderer::BindSceneTarget() {
    if (!sceneFramebuffer_) {
        glGenFramebuffers(1, &sceneFramebuffer_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    // Storage is allocated again only when the size changes, for example after a window resize or
    // a drop in the automatic scale. In other frames, binding the framebuffer is enough.
    if (targetWidth_ != sceneWidth_ || targetHeight_ != sceneHeight_) {
        glBindTexture(GL_TEXTURE_2D, sceneColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneWidth_, sceneHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps the linear filter from mixing in the opposite edge of the scene along the
        // window's border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneWidth_, sceneHeight_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        targetWidth_ = sceneWidth_;
        targetHeight_ = sceneHeight_;
    }
}

// The scene drawn at the lower resolution is stretched over the window; what follows (the
// screen-space interface) is drawn at full resolution.
void GlRenderer::ResolveScene() {
    // A pending sky belongs to the scene, so it has to be painted while the scene target and its
    // depth buffer are still bound.
    DrawPendingSky();
    // Every DrawOverlay call comes through here, but scaled_ is cleared at the end, so the
    // stretching happens once a frame.
    if (!scaled_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // The scene passes may have left any of these on. The triangle must replace every window
    // pixel, with no test or blend against what is there.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(upscaleProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glUniform1i(U(upscaleProgram_, "uScene"), 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    scaled_ = false;
}

// The sky is painted after the opaque meshes, where the depth buffer is still clear, so its
// per-pixel work is spent only on the pixels that show it.
void GlRenderer::DrawPendingSky() {
    if (!skyPending_) return;
    skyPending_ = false;
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value, so the test has to accept equality; a strict
    // less-than would reject it everywhere. Face culling may still be on from the opaque meshes,
    // which is fine as the triangle winds counter-clockwise.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The colours and the inverse matrix were stored in the program by BeginView and are still
    // there.
    glUseProgram(skyProgram_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

void GlRenderer::BeginView(const ViewSetup& view, const SceneLighting& lighting) {
    // An earlier view's sky still needs its own depth buffer and uniforms, and both are replaced
    // below.
    DrawPendingSky();
    view_ = view.view;
    viewProjection_ = view.projection * view.view;
    glDepthMask(GL_TRUE);
    // Only the depth is cleared for both kinds of view. A solid colour clears the picture itself,
    // while the sky covers every pixel left at the cleared depth.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    if (view.clear == CameraClear::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        glUseProgram(skyProgram_);
        SetMatrix(skyProgram_, "uInverseViewProjection", viewProjection_.Inverse());
        SetColor3(skyProgram_, "uSkyTop", view.skyTop);
        SetColor3(skyProgram_, "uSkyHorizon", view.skyHorizon);
        skyPending_ = true;
    }

    // The shader wants the direction towards the light, the reverse of the way it shines, and uses
    // it in a dot product without normalising it again.
    const Vector3 toLight = -lighting.lightDirection.Normalized();
    // Uniform values belong to a single program, so both mesh programs need the same set;
    // otherwise a mesh would change its look with the number of instances drawn.
    for (unsigned program : {meshProgram_, meshCopiesProgram_}) {
        if (!program) continue;
        glUseProgram(program);
        SetMatrix(program, "uViewProjection", viewProjection_);
        SetVec3(program, "uToLight", toLight.x, toLight.y, toLight.z);
        SetColor3(program, "uLightColor", lighting.lightColor);
        SetColor3(program, "uSkyAmbient", lighting.skyAmbient);
        SetColor3(program, "uGroundAmbient", lighting.groundAmbient);
    }
    for (unsigned program : {meshProgram_, meshCopiesProgram_, worldOverlayProgram_}) {
        if (!program) continue;
        glUseProgram(program);
        SetVec3(program, "uCameraPosition", view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
        SetColor3(program, "uFogColor", lighting.fogColor);
        // The third value switches the fog by multiplying its strength. With start 30 and end 150,
        // a surface 90 units away gets (90 - 30) / 120, half fog.
        SetVec3(program, "uFog", lighting.fogStart, lighting.fogEnd, lighting.fog ? 1.0f : 0.0f);
    }

    glUseProgram(particleProgram_);
    SetMatrix(particleProgram_, "uViewProjection", viewProjection_);
    // The camera's right and up axes are the first two rows of the view matrix.
    SetVec3(particleProgram_, "uCameraRight", view_.m[0], view_.m[4], view_.m[8]);
    SetVec3(particleProgram_, "uCameraUp", view_.m[1], view_.m[5], view_.m[9]);
}

// Returns the buffers for the mesh's batchSlot, filling them on the first draw only. Later changes
// to the mesh's vertices or indices are not picked up, and two meshes must not share a slot. The
// slot must not be negative; DrawMesh checks that.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    const auto slot = static_cast<size_t>(mesh.batchSlot);
    // Growing the list can move its elements, so a GpuMesh reference must not be kept across an
    // Upload of another mesh.
    if (slot >= meshes_.size()) meshes_.resize(slot + 1);
    GpuMesh& g = meshes_[slot];
    if (g.vao) return g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    glGenBuffers(1, &g.indexBuffer);
    // The index buffer binding is part of the vertex array, so it has to be made while g.vao is
    // bound. Unbinding the array at the end keeps later index buffers out of it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Per-instance attributes come from the shared stream buffer, refilled before each draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr size_t instanceStride = sizeof(MeshInstance);
    // The matrix takes one location for each column, 16 bytes apart: location 5 reads the last
    // column, 48 bytes into the model.
    for (unsigned column = 0; column < 4; ++column)
        FloatAttribute(2 + column, 4, instanceStride, offsetof(MeshInstance, model) + column * 4 * sizeof(float), true);
    FloatAttribute(6, 4, instanceStride, offsetof(MeshInstance, color), true);
    FloatAttribute(7, 4, instanceStride, offsetof(MeshInstance, emission), true);
    glBindVertexArray(0);
    return g;
}

// Each copy's vertices in a row, tagged with the copy; each sub-mesh's indices for copy 0, 1, ...
// in a row, so that the first n copies of a sub-mesh are one range.
bool GlRenderer::UploadCopies(const Mesh& mesh, GpuMesh& g) {
    // The count also records the decision: 0 means not yet considered, 1 means the mesh is too big
    // to be kept as copies, and more is the number stored. The work is therefore done once per
    // mesh.
    if (g.copies) return g.copies > 1;
    const size_t vertexCount = std::max<size_t>(1, mesh.vertices.size());
    // As many copies as fit into kMaxCopyVertices. A mesh with more than half that many vertices
    // gets 1 and stays with instancing. kCopiesPerDraw must not exceed the 32 instances uCopies
    // has room for.
    g.copies = static_cast<int>(std::clamp<size_t>(kMaxCopyVertices / vertexCount, 1, kCopiesPerDraw));
    if (g.copies < 2) return false;
    struct CopyVertex {
        MeshVertex vertex;
        float copy;
    };
    const auto copies = static_cast<uint32_t>(g.copies);
    std::vector<CopyVertex> vertices;
    vertices.reserve(mesh.vertices.size() * copies);
    for (uint32_t c = 0; c < copies; ++c)
        for (const MeshVertex& v : mesh.vertices) vertices.push_back({v, static_cast<float>(c)});
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size() * copies);
    for (const SubMesh& sub : mesh.subMeshes) {
        // Entries follow the order of mesh.subMeshes, and DrawCopies looks them up by that
        // position.
        g.copiesFirstIndex.push_back(static_cast<uint32_t>(indices.size()));
        const uint32_t end =
            std::min<uint32_t>(sub.firstIndex + sub.indexCount, static_cast<uint32_t>(mesh.indices.size()));
        // Indices are shifted to the copy's own vertices: in a mesh of 24 vertices, index 5
        // becomes 53 in copy 2. With 36 indices in the sub-mesh, its first 3 copies are the first
        // 108 entries of its range.
        for (uint32_t c = 0; c < copies; ++c)
            for (uint32_t i = sub.firstIndex; i < end; ++i)
                indices.push_back(mesh.indices[i] + c * static_cast<uint32_t>(mesh.vertices.size()));
    }
    glGenVertexArrays(1, &g.copiesVao);
    glBindVertexArray(g.copiesVao);
    glGenBuffers(1, &g.copiesVertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.copiesVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CopyVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(CopyVertex), offsetof(CopyVertex, vertex) + offsetof(MeshVertex, position));
    FloatAttribute(1, 3, sizeof(CopyVertex), offsetof(CopyVertex, vertex) + offsetof(MeshVertex, normal));
    // Location 2 holds the copy number here but a model column in g.vao, so each vertex array
    // works only with its own program.
    FloatAttribute(2, 1, sizeof(CopyVertex), offsetof(CopyVertex, copy));
    glGenBuffers(1, &g.copiesIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.copiesIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return true;
}

// Up to kCopiesPerDraw instances a draw, their data in uniforms; false when the mesh is not kept
// as copies (or the sub-mesh is not one of its own).
bool GlRenderer::DrawCopies(const Mesh& mesh, const SubMesh& subMesh, const MeshInstance* instances, size_t count) {
    static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "uCopies holds an instance as six vectors");
    GpuMesh& g = meshes_[static_cast<size_t>(mesh.batchSlot)];
    if (!UploadCopies(mesh, g)) return false;
    // The sub-mesh is matched by its index range, not its address, so the caller may pass a copy
    // of it. The position found leads to its range in the copies' index buffer.
    const auto sub = std::find_if(mesh.subMeshes.begin(), mesh.subMeshes.end(), [&](const SubMesh& s) {
        return s.firstIndex == subMesh.firstIndex && s.indexCount == subMesh.indexCount;
    });
    if (sub == mesh.subMeshes.end()) return false;
    const uint32_t firstIndex = g.copiesFirstIndex[static_cast<size_t>(sub - mesh.subMeshes.begin())];
    glUseProgram(meshCopiesProgram_);
    glBindVertexArray(g.copiesVao);
    // Full batches first, then the rest: 70 instances with 32 copies are drawn as 32, 32 and 6.
    for (size_t first = 0; first < count; first += static_cast<size_t>(g.copies)) {
        const size_t n = std::min(count - first, static_cast<size_t>(g.copies));
        // Reads on past the matrix into the colour and emission and then into the next instances.
        // This needs the model to be the first member and the fields to follow in the order of the
        // shader's macros.
        glUniform4fv(copiesLocation_, static_cast<GLsizei>(n * 6), instances[first].model.m);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * subMesh.indexCount), GL_UNSIGNED_INT,
                       Offset(firstIndex * sizeof(uint32_t)));
        ++drawCalls_;
    }
    return true;
}

void GlRenderer::DrawMesh(const Mesh& mesh, const SubMesh& subMesh, const MeshInstance* instances, size_t count,
                          bool transparent) {
    // A mesh without a slot has nowhere to keep its buffers, so it is not drawn.
    if (count == 0 || subMesh.indexCount == 0 || mesh.batchSlot < 0) return;
    // Transparent surfaces write no depth, so a sky painted after them would cover them wherever
    // no opaque mesh lies behind.
    if (transparent) DrawPendingSky();
    GpuMesh& g = Upload(mesh);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (transparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives
        // 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent meshes are still hidden by opaque ones but do not hide each other. They
        // blend in the order they are submitted, so that order is up to the caller.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    }
    // The depth, blend and culling state set above serves both paths. A single instance, or a mesh
    // DrawCopies turns down, goes on to the instanced draw.
    if (kDrawCopies && count > 1 && DrawCopies(mesh, subMesh, instances, count)) return;
    glUseProgram(meshProgram_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Replacing the whole store lets the driver hand out fresh memory while an earlier draw still
    // reads the old data. The buffer keeps its name, so the attributes recorded in each mesh's
    // vertex array stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), instances, GL_STREAM_DRAW);
    glBindVertexArray(g.vao);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(subMesh.indexCount), GL_UNSIGNED_INT,
                            Offset(subMesh.firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(count));
    ++drawCalls_;
}

void GlRenderer::DrawParticles(const ParticleInstance* particles, size_t count) {
    if (count == 0) return;
    // As with transparent meshes, particles leave no depth behind and would be lost under a later
    // sky.
    DrawPendingSky();
    glUseProgram(particleProgram_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ParticleInstance)), particles, GL_STREAM_DRAW);
    glBindVertexArray(particleVao_);
    // Six corner vertices make the quad's two triangles, repeated for each particle.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
    ++drawCalls_;
}

unsigned GlRenderer::TextureFor(const OverlayTexture& texture) {
    // An incomplete description counts as untextured and draws in plain vertex colours.
    if (!texture.key || !texture.pixels || texture.width <= 0 || texture.height <= 0) return whiteTexture_;
    // Textures are found by key, not by content, and a new key starts an entry without a texture.
    // The owner must raise or change the version when the pixels change, or the old picture stays.
    GpuTexture& t = textures_[texture.key];
    if (t.id && t.version == texture.version) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.version = texture.version;
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are packed without padding. At the default alignment of 4, a one-channel image 5 pixels
    // wide would be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.channels == 1)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     texture.pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t.id;
}

// The shared end of both overlay draws. The caller has already put `program` in use and set its
// depth test and its own uniforms.
void GlRenderer::DrawOverlayTriangles(unsigned program, unsigned vao, unsigned buffer, const void* vertices,
                                      size_t count, size_t stride, const OverlayTexture& texture) {
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
    glUniform1i(U(program, "uTexture"), 0);
    // One-channel textures hold coverage in red, so the shader takes it as alpha over white, and
    // the vertex colour supplies the tint.
    glUniform1f(U(program, "uAlphaOnly"), texture.pixels && texture.channels == 1 ? 1.0f : 0.0f);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * stride), vertices, GL_STREAM_DRAW);
    glBindVertexArray(vao);
    // Leftover vertices that make no full triangle are dropped: a count of 8 draws 6.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count - count % 3));
    ++drawCalls_;
}

void GlRenderer::DrawWorldOverlay(const WorldOverlayVertex* vertices, size_t count, const OverlayTexture& texture) {
    if (count < 3) return;
    DrawPendingSky();
    glUseProgram(worldOverlayProgram_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // BeginView gives this program only its camera position and fog, so the matrix is sent here.
    SetMatrix(worldOverlayProgram_, "uViewProjection", viewProjection_);
    DrawOverlayTriangles(worldOverlayProgram_, worldOverlayVao_, worldOverlayBuffer_, vertices, count,
                         sizeof(WorldOverlayVertex), texture);
}

void GlRenderer::DrawOverlay(const OverlayVertex* vertices, size_t count, const OverlayTexture& texture) {
    if (count < 3) return;
    // Must come before the other state changes, as it binds its own program and viewport.
    // Afterwards width_ and height_ match the target being drawn to, which the pixel coordinates
    // depend on.
    ResolveScene();
    glUseProgram(overlayProgram_);
    glDisable(GL_DEPTH_TEST);
    glUniform2f(U(overlayProgram_, "uScreenSize"), static_cast<float>(width_), static_cast<float>(height_));
    DrawOverlayTriangles(overlayProgram_, overlayVao_, overlayBuffer_, vertices, count, sizeof(OverlayVertex), texture);
}

void GlRenderer::EndFrame() {
    // Does the work only when no screen overlay has done it already; otherwise a frame without an
    // interface would never reach the window.
    ResolveScene();
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Comes last, so a new scale takes effect at the next BeginFrame and not in the middle of a
    // frame.
    AdaptScale();
}

void GlRenderer::SetRenderScale(float scale) {
    // Negative values become 0, which selects the automatic scale, and values above 1 become 1, so
    // the scene is never drawn larger than the window.
    renderScale_ = std::clamp(scale, 0.0f, 1.0f);
    autoScale_ = 1.0f;
    windowFrames_ = 0;
    windowSeconds_ = 0;
    // An empty time marks the next frame as having no predecessor, so the gap before it is not
    // measured.
    lastFrameEnd_ = {};
}

// Automatic scale: the frames are timed in windows of kScaleWindowFrames; when a window's average
// is longer than kSlowFrameSeconds, the scene resolution drops at once to the scale whose pixel
// count fits the average into that time (at least one kScaleStep lower, in whole steps, to no less
// than kMinimumScale). It never steps back up within a run: a frame shorter than the display's
// refresh cannot be told from an idle one.
void GlRenderer::AdaptScale() {
    const auto now = std::chrono::steady_clock::now();
    const bool measured = lastFrameEnd_ != std::chrono::steady_clock::time_point{};
    const double seconds = std::chrono::duration<double>(now - lastFrameEnd_).count();
    // Updated ahead of the early returns, so the next measurement always covers a single frame.
    lastFrameEnd_ = now;
    if (renderScale_ > 0 || !measured || autoScale_ <= kMinimumScale) return;
    // A long pause (a minimised window, a breakpoint) says nothing about drawing.
    if (seconds >= 0.5) {
        windowFrames_ = 0;
        windowSeconds_ = 0;
        return;
    }
    windowSeconds_ += seconds;
    if (++windowFrames_ < kScaleWindowFrames) return;
    const double average = windowSeconds_ / windowFrames_;
    windowFrames_ = 0;
    windowSeconds_ = 0;
    if (average <= kSlowFrameSeconds) return;
    // Pixels cost in proportion to the scale squared.
    const double fitting = autoScale_ * std::sqrt(kSlowFrameSeconds / average);
    // From scale 1, an average of twice the limit gives sqrt(0.5), about 0.71, which is half the
    // pixels. Rounding down to a whole step keeps the estimate within the limit.
    const float steps = std::floor(static_cast<float>(fitting) / kScaleStep);
    // Rounding can land on the current scale when the average is barely too long, so the inner
    // minimum forces a real step down.
    autoScale_ = std::max(kMinimumScale, std::min(autoScale_ - kScaleStep, steps * kScaleStep));
}

void GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = width_;
    height = height_;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<uint8_t> raw(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the window's back buffer, so the call belongs after EndFrame has resolved the scene
    // and before the buffers are swapped, when their contents become undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom to top; images top to bottom. Alpha is made opaque.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // In an image 800 rows high, output row 0 comes from OpenGL row 799.
        const uint8_t* src = raw.data() + static_cast<size_t>(height - 1 - y) * row;
        uint8_t* dst = rgba.data() + static_cast<size_t>(y) * row;
        for (size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
}

}  // namespace engine
