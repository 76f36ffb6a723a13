// Culling through the render grid (renderers are drawn where they are, however they got there),
// the lower levels of detail of curved meshes drawn while they are small on screen, and what the
// fog hides left out.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/NullRenderer.h"

namespace {

class RenderGridTest : public testing_support::HeadlessFixture {
protected:
    // Remembers where the opaque instances of a frame stand.
    class PositionRenderer : public testing_support::NullRenderer {
    public:
        void BeginFrame(int width, int height) override {
            NullRenderer::BeginFrame(width, height);
            positions.clear();
        }
        void DrawMesh(const engine::Mesh& mesh, const engine::SubMesh& sub, const engine::MeshInstance* instances,
                      size_t count, bool transparent) override {
            NullRenderer::DrawMesh(mesh, sub, instances, count, transparent);
            for (size_t i = 0; i < count; ++i) positions.push_back(instances[i].model.GetPosition());
        }
        std::vector<engine::Vector3> positions;
    };

    // A camera at the origin looking down +z, a mover in view, one behind the camera (in a
    // column out of view from the start), and 2,000 posts along the track, so
    // the grid has columns in and out of view and its refresh takes many frames to go round.
    void SetUp() override {
        std::string json = R"({"objects": [{"id": "camera", "name": "Camera", "components": [{"type": "Camera"}]},
            {"id": "mover", "name": "Mover", "transform": {"position": [0, 0, 20]},
             "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
            {"id": "hidden", "name": "Hidden", "transform": {"position": [0, 0, -300]},
             "components": [{"type": "MeshRenderer", "mesh": "cube"}]})";
        for (int i = 0; i < 2000; ++i)
            json += R"(, {"transform": {"position": [30, 0, )" + std::to_string(-400 + i * 0.4) +
                    R"(]}, "components": [{"type": "MeshRenderer", "mesh": "sphere"}]})";
        LoadScene(json + "]}");
        Runtime().GetSystem<engine::RenderSystem>().SetRenderer(&backend);
        Step(3);
    }
    void TearDown() override { Runtime().GetSystem<engine::RenderSystem>().SetRenderer(nullptr); }

    bool Drawn(engine::Vector3 at) const {
        return std::any_of(backend.positions.begin(), backend.positions.end(),
                           [&](engine::Vector3 p) { return (p - at).Magnitude() < 1e-3f; });
    }
    engine::Transform& T(const char* name) { return Find(name)->GetTransform(); }

    PositionRenderer backend;
};

TEST_F(RenderGridTest, ARendererMovingInViewIsDrawnWhereItIsAndNotBehindTheCamera) {
    struct Move {
        float z;
        bool drawn;
    };
    for (const Move move : {Move{20, true}, Move{150, true}, Move{-30, false}, Move{60, true}, Move{390, true}}) {
        SCOPED_TRACE(move.z);
        T("Mover").SetPosition({0, 0, move.z});
        Step();
        EXPECT_EQ(Drawn({0, 0, move.z}), move.drawn);
    }
}

TEST_F(RenderGridTest, ARendererMovedOutOfViewIsDrawnWhenTheCameraCutsToIt) {
    EXPECT_FALSE(Drawn({0, 0, -300}));
    // Moved while out of view, then the camera jumps to look at it.
    T("Hidden").SetPosition({0, 0, 300});
    T("Camera").SetPosition({0, 0, 200});
    Step();
    EXPECT_TRUE(Drawn({0, 0, 300}));
}

TEST_F(RenderGridTest, ARendererMovedIntoViewFromAColumnOutOfViewIsDrawnSoon) {
    T("Hidden").SetPosition({0, 0, 50});
    int frames = 0;
    for (; frames < 60 && !Drawn({0, 0, 50}); ++frames) Step();
    EXPECT_LT(frames, 60);  // the refresh goes round this grid in about 17 frames
}

}  // namespace

namespace {

class CoarseMeshTest : public testing_support::HeadlessFixture {};

// A sphere is drawn with its coarse version only while it is small on screen, and spheres in
// view are one draw, coarse only while all of them are small.
TEST_F(CoarseMeshTest, ASphereSmallOnScreenIsDrawnCoarseAndALargeOneFull) {
    struct Case {
        const char* name;
        float distance;  // units in front of the camera
        float diameter;  // units
        bool coarse;
    };
    // At 60 degrees of view over 800 pixels, a unit at unit depth spans about 693 pixels.
    const Case cases[] = {
        {"near", 4, 1, false},                 // about 87 pixels of radius
        {"far", 40, 1, true},                  // about 9
        {"far but huge", 40, 20, false},       // about 173
        {"just under the limit", 9, 1, true},  // about 38.5
        {"a far one beside a near one", 4, 1, false},
    };
    struct TriangleCounter : testing_support::NullRenderer {
        void DrawMesh(const engine::Mesh& mesh, const engine::SubMesh& sub, const engine::MeshInstance* instances,
                      size_t count, bool transparent) override {
            NullRenderer::DrawMesh(mesh, sub, instances, count, transparent);
            triangles = sub.indexCount / 3;
            ++draws;
        }
        uint32_t triangles = 0;
        int draws = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartRuntime();
        engine::Screen::SetSize(450, 800);
        LoadScene(
            R"({"objects": [{"id": "camera", "name": "Camera", "components": [{"type": "Camera"}]},
            {"id": "ball", "name": "Ball", "transform": {"position": [0, 0, )" +
            std::to_string(c.distance) + R"(], "scale": )" + std::to_string(c.diameter) +
            R"(}, "components": [{"type": "MeshRenderer", "mesh": "sphere"}]})" +
            (std::string(c.name) == "a far one beside a near one"
                 ? R"(, {"transform": {"position": [0, 0, 40]}, "components": [{"type": "MeshRenderer", "mesh": "sphere"}]})"
                 : "") +
            "]}");
        TriangleCounter backend;
        auto& system = Runtime().GetSystem<engine::RenderSystem>();
        system.SetRenderer(&backend);
        Step();
        system.SetRenderer(nullptr);
        EXPECT_EQ(backend.triangles, c.coarse ? 256u : 1024u);
        EXPECT_EQ(backend.draws, 1);
    }
}

}  // namespace

namespace {

// Records each opaque draw as (triangles per copy, copies).
struct DrawRecorder : testing_support::NullRenderer {
    void DrawMesh(const engine::Mesh& mesh, const engine::SubMesh& sub, const engine::MeshInstance* instances,
                  size_t count, bool transparent) override {
        NullRenderer::DrawMesh(mesh, sub, instances, count, transparent);
        draws.emplace_back(sub.indexCount / 3, count);
    }
    float SceneScale() const override { return scale; }
    std::vector<std::pair<uint32_t, size_t>> draws;
    float scale = 1;
};

class LevelOfDetailTest : public testing_support::HeadlessFixture {
protected:
    // Draws one frame at 450 x 800 of a camera at the origin looking down +z over `objects`
    // (JSON objects, comma-separated) and returns the opaque draws.
    std::vector<std::pair<uint32_t, size_t>> Draw(const std::string& objects, float scale = 1) {
        RestartRuntime();
        engine::Screen::SetSize(450, 800);
        LoadScene(R"({"objects": [{"id": "camera", "name": "Camera", "components": [{"type": "Camera"}]}, )" + objects +
                  "]}");
        DrawRecorder backend;
        backend.scale = scale;
        auto& system = Runtime().GetSystem<engine::RenderSystem>();
        system.SetRenderer(&backend);
        Step();
        system.SetRenderer(nullptr);
        return backend.draws;
    }
    static std::string Sphere(float x, float y, float z) {
        return R"({"transform": {"position": [)" + std::to_string(x) + ", " + std::to_string(y) + ", " +
               std::to_string(z) + R"(]}, "components": [{"type": "MeshRenderer", "mesh": "sphere"}]})";
    }
};

using Draws = std::vector<std::pair<uint32_t, size_t>>;

// Full 1,024 triangles, middle 576, coarse 256. At 60 degrees over 800 pixels a unit sphere at
// distance d has a radius of about 346 / d pixels (times the render scale).
TEST_F(LevelOfDetailTest, EachCopyIsDrawnAtTheDetailItsPixelsNeedAndASharedMeshSplitsOnlyWhereItPays) {
    std::string manyFar;
    for (int i = 0; i < 30; ++i) manyFar += ", " + Sphere(static_cast<float>(i % 6 - 3), 0, 40);
    struct Case {
        const char* name;
        std::string objects;
        float scale;
        Draws draws;
    };
    const Case cases[] = {
        {"between the limits", Sphere(0, 0, 6), 1, {{576, 1}}},               // about 58 pixels
        {"the same drawn at half scale", Sphere(0, 0, 6), 0.5f, {{256, 1}}},  // about 29
        {"near, drawn at half scale", Sphere(0, 0, 4), 0.5f, {{576, 1}}},     // about 43
        {"many far ones beside a near one", Sphere(0, 0, 4) + manyFar, 1, {{1024, 1}, {256, 30}}},
        {"a middle one beside a near one", Sphere(0, 0, 4) + ", " + Sphere(1, 0, 6), 1, {{1024, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Draw(c.objects, c.scale), c.draws);
    }
}

// The default fog's colour is the default sky's below the horizon, so what lies wholly past the
// fog's end below the eye would be painted the colour behind it.
TEST_F(LevelOfDetailTest, WhatTheFogHidesWhollyIsNotDrawn) {
    const std::string fog = R"({"components": [{"type": "Fog", "startDistance": 10, "endDistance": 50}]}, )";
    struct Case {
        const char* name;
        std::string objects;
        size_t drawn;
    };
    const Case cases[] = {
        {"past the end, below the eye", fog + Sphere(0, -5, 80), 0},
        {"past the end, reaching above the eye", fog + Sphere(0, -0.4f, 80), 1},
        {"above the eye", fog + Sphere(0, 5, 80), 1},
        {"its near side inside the end", fog + Sphere(0, -1, 50.2f), 1},
        {"no fog", Sphere(0, -5, 80), 1},
        {"fog of another colour",
         R"({"components": [{"type": "Fog", "color": [0, 0, 1], "startDistance": 10, "endDistance": 50}]}, )" +
             Sphere(0, -5, 80),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t drawn = 0;
        for (const auto& [triangles, copies] : Draw(c.objects)) drawn += copies;
        EXPECT_EQ(drawn, c.drawn);
    }
}

}  // namespace
