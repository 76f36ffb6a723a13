// Material instances, content errors for meshes, and what the render system hands a backend.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/LogWindow.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/NullRenderer.h"

namespace {
using engine::Color;
using engine::MeshRenderer;

class MeshRendererTest : public testing_support::HeadlessFixture {};

// Remembers the draws of a frame: transparent ones in order.
class RecordingRenderer : public testing_support::NullRenderer {
public:
    // Passes each draw to the base first, so its totals still count it. One call with three
    // transparent copies adds one draw and three depths. Nothing is cleared between frames, so a
    // test has to render exactly one frame before comparing them.
    void DrawMesh(const engine::Mesh& mesh, const engine::SubMesh& sub, const engine::MeshInstance* instances,
                  size_t count, bool transparent) override {
        NullRenderer::DrawMesh(mesh, sub, instances, count, transparent);
        if (!transparent) return;
        ++transparentDraws;
        for (size_t i = 0; i < count; ++i) transparentZ.push_back(instances[i].model.GetPosition().z);
    }
    int transparentDraws = 0;
    std::vector<float> transparentZ;
};

// The twins differ only in id, name and x. Both have the same mesh and equal lists of two
// materials, so index 1 is valid and index 2 is the first past the end.
const char* kTwins = R"({"objects": [
  {"id": "camera", "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 2, -10]}, "components": [{"type": "Camera"}]},
  {"id": "a", "name": "SegmentA", "transform": {"position": [-2, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cube",
     "materials": [{"color": "#B3A48E"}, {"color": "#E9E1D3"}]}]},
  {"id": "b", "name": "SegmentB", "transform": {"position": [2, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cube",
     "materials": [{"color": "#B3A48E"}, {"color": "#E9E1D3"}]}]}
]})";

TEST_F(MeshRendererTest, TintingOneRenderersSecondMaterialLeavesItsTwinUnchanged) {
    LoadScene(kTwins);
    MeshRenderer* a = FindComponent<MeshRenderer>("SegmentA");
    MeshRenderer* b = FindComponent<MeshRenderer>("SegmentB");
    ASSERT_TRUE(a && b);
    // Copied before the tint, so it keeps the original colour even if both renderers turned out to
    // share one material.
    const Color stone = b->GetMaterial(1).GetColor();
    a->GetMaterial(1).SetColor(Color::Red());
    EXPECT_EQ(a->GetMaterial(1).GetColor(), Color::Red());
    EXPECT_EQ(b->GetMaterial(1).GetColor(), stone);
    EXPECT_EQ(a->GetMaterial(0).GetColor(), b->GetMaterial(0).GetColor());

    // A copy gets its own materials too.
    engine::SceneObject* copy = engine::Instantiate(a->Owner());
    copy->GetComponent<MeshRenderer>()->GetMaterial(1).SetColor(Color::Blue());
    EXPECT_EQ(a->GetMaterial(1).GetColor(), Color::Red());

    // Past the list is an error, not a silent tint of another material.
    EXPECT_THROW(a->GetMaterial(2), std::out_of_range);
}

TEST_F(MeshRendererTest, MissingOrBrokenMeshesAreContentErrorsNamingThem) {
    testing_support::TempDir content;
    // The face on the third line asks for vertex 7 while only two exist, which is why the expected
    // text ends in ":3".
    content.Write("meshes/broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n");
    SetContentRoot(content.Path());
    struct Case {
        std::string mesh;
        std::string expected;
    } cases[] = {
        {"nothere", "meshes/nothere.obj does not exist"}, {"broken", "meshes/broken.obj:3"}, {"../x", "may not leave"}};
    for (const Case& c : cases) {
        const std::string json =
            R"({"objects": [{"id": "o", "components": [{"type": "MeshRenderer", "mesh": ")" + c.mesh + R"("}]}]})";
        SCOPED_TRACE(c.mesh);
        // The message is searched for three parts, the scene file, the object's id and the case's
        // own text, so the wording around them is free to change.
        const std::string message = ContentErrorOf(json, "scene.json");
        EXPECT_NE(message.find("scene.json"), std::string::npos) << message;
        EXPECT_NE(message.find("'o'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

// Transparent renderers come back to front; neighbours in that order that share a mesh are one
// draw (the sphere between the quads splits them).
TEST_F(MeshRendererTest, SharedMeshesAreOneDrawAndTransparentOnesComeBackToFront) {
    std::string json = R"({"objects": [{"id": "camera", "name": "Camera", "transform": {"position": [0, 0, -8]},
        "components": [{"type": "Camera", "clearFlags": "SolidColor"}]})";
    // Odd i are cubes and even i spheres, 25 of each, and each has its own red value: i = 7 is a
    // cube at x 0, z 7 with red 0.14. Two opaque draws are then possible only if a different
    // colour does not split a shared mesh.
    for (int i = 0; i < 50; ++i)
        json += R"(, {"transform": {"position": [)" + std::to_string(i % 5 - 2) + ", 0, " + std::to_string(i) +
                R"(]}, "components": [{"type": "MeshRenderer", "mesh": ")" + (i % 2 ? "cube" : "sphere") +
                R"(", "materials": [{"color": [)" + std::to_string(i / 50.0) + R"(, 0.5, 0.5]}]}]})";
    // Behind the camera: culled.
    json += R"(, {"transform": {"position": [0, 0, -20]}, "components": [{"type": "MeshRenderer", "mesh": "cube"}]})";
    // Listed out of depth order, so the expected order cannot come from the order in the scene.
    for (int z : {4, 12, 8})
        json += R"(, {"transform": {"position": [0, 1, )" + std::to_string(z) +
                R"(]}, "components": [{"type": "MeshRenderer", "mesh": "quad", "materials": [{"opacity": 0.5}]}]})";
    json += R"(, {"transform": {"position": [0, 1, 10]}, "components": [{"type": "MeshRenderer", "mesh": "sphere",
        "materials": [{"opacity": 0.5}]}]})";
    json += "]}";
    LoadScene(json);
    RecordingRenderer backend;
    Runtime().GetSystem<engine::RenderSystem>().SetRenderer(&backend);
    Step();
    EXPECT_EQ(backend.DrawCalls(), 2 + 3);  // one per shared mesh; quad 12, sphere 10, quads 8 and 4
    EXPECT_EQ(backend.transparentDraws, 3);
    // The scene holds 55 mesh renderers; the cube at z -20, behind the camera at z -8, is the one
    // not counted.
    EXPECT_EQ(backend.Instances(), 50u + 4u);
    EXPECT_EQ(backend.transparentZ, (std::vector<float>{12, 10, 8, 4}));
    // The backend is a local while the render system belongs to the runtime, so it is detached
    // before it is destroyed.
    Runtime().GetSystem<engine::RenderSystem>().SetRenderer(nullptr);
}

TEST_F(MeshRendererTest, LogWindowIsDrawnOnlyWhileShown) {
    testing_support::NullRenderer backend;
    engine::RenderSystem& system = Runtime().GetSystem<engine::RenderSystem>();
    system.SetRenderer(&backend);
    engine::LogWindow& window = Runtime().GetSystem<engine::LogWindow>();
    // No scene is loaded and the entry is added while the window is hidden, so the first frame has
    // to leave the overlay empty although there is something to show.
    window.Add("level", "3", "game", Color::White());
    Step();
    EXPECT_EQ(backend.OverlayVertices(), 0u);
    window.SetVisible(true);
    // The bound is 66 vertices, six for the panel and six for each of ten glyphs, which is fewer
    // than the 13 characters of the log line that are not spaces.
    Step();
    // The panel (two triangles) and the glyphs of "[game] level: 3".
    EXPECT_GT(backend.OverlayVertices(), 6u + 6u * 10u);
    system.SetRenderer(nullptr);
}

}  // namespace
