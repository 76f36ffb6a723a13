// Canvases placed in the scene: their rectangles in world units, their geometry in the world
// draw list (kept apart from the screen's), their order by distance from the camera, and, in a
// real window, a bar that nearer geometry hides.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::Vector3;

// A bar holder above a character: 200 x 60 canvas units at 0.01 world units each, so 2 x 0.6
// world units, with a half-filled bar in its upper part and a title in its lower part.
std::string WorldCanvas(const std::string& id, const std::string& pose) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "transform": {"type": "RectTransform", )" + pose +
           R"(, "scale": 0.01, "sizeDelta": [200, 60]}, "components": [{"type": "Canvas", "renderMode": "WorldSpace"}]},
        {"id": ")" +
           id + R"(Fill", "name": ")" + id + R"(Fill", "parent": ")" + id + R"(",
         "transform": {"type": "RectTransform", "anchoredPosition": [0, 15], "sizeDelta": [160, 20]},
         "components": [{"type": "Image", "color": "#FF5A1F", "imageType": "Filled", "fillAmount": 0.5}]},
        {"id": ")" +
           id + R"(Title", "name": ")" + id + R"(Title", "parent": ")" + id + R"(",
         "transform": {"type": "RectTransform", "anchoredPosition": [0, -15], "sizeDelta": [200, 30]},
         "components": [{"type": "Text", "text": "NO TECHNIQUE", "fontSize": 24}]})";
}

class WorldCanvasTest : public ui_test::UiFixture {
protected:
    // A screen canvas with one panel, and world canvases given as JSON objects.
    void Load(const std::string& worldCanvases) {
        engine::Screen::SetSize(720, 1280);
        LoadUi(Element("panel", R"("sizeDelta": [100, 50])", R"({"type": "Image"})") + ", " + worldCanvases);
    }
    static engine::EventSystem& Ui() { return *engine::EventSystem::Current(); }
    // Bounds of the world draw list's vertices that belong to one graphic's colour.
    struct Box {
        Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
        int vertices = 0;
    };
    static Box Bounds(const engine::UiDrawList& list, size_t first, size_t end) {
        Box b;
        for (size_t i = first; i < end; ++i) {
            const Vector3 p = list.vertices[i].position;
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
            ++b.vertices;
        }
        return b;
    }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(WorldCanvasTest, ElementCornersAreInWorldUnitsWhereTheCanvasStands) {
    Load(WorldCanvas("Upright", R"("position": [1, 2, 3])") + ", " +
         WorldCanvas("Turned", R"("position": [1, 2, 3], "rotation": [0, 90, 0])"));
    Step();
    // The fill is 160 x 20 units, 15 units above the canvas centre: 1.6 x 0.2 world units.
    struct Case {
        const char* element;
        Vector3 bottomLeft, topRight;
    };
    const Case cases[] = {
        {"UprightFill", {0.2f, 2.05f, 3}, {1.8f, 2.25f, 3}},
        // A quarter turn to the right: the canvas's +x runs along world -z.
        {"TurnedFill", {1, 2.05f, 3.8f}, {1, 2.25f, 2.2f}},
        {"UprightTitle", {0, 1.7f, 3}, {2, 2.0f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const auto corners = RectOf(c.element).WorldCorners();
        ExpectNear(corners[0], c.bottomLeft);
        ExpectNear(corners[2], c.topRight);
    }
    // The canvas keeps its own pose and scale; the screen canvas is still fitted to the screen.
    ExpectNear(RectOf("Upright").Position(), {1, 2, 3});
    ExpectNear(RectOf("Upright").LossyScale(), {0.01f, 0.01f, 0.01f});
    ExpectNear(RectOf("panel").Position(), {360, 640, 0});
}

TEST_F(WorldCanvasTest, WorldGeometryIsKeptOutOfTheScreenListAndOutOfPointerInput) {
    Load(WorldCanvas("Bars", R"("position": [0, 2, 0])"));
    Step();
    const engine::UiDrawList& screen = Ui().BuildDrawList();
    const Box s = Bounds(screen, 0, screen.vertices.size());
    ExpectNear(s.min, {310, 615, 0});  // only the 100 x 50 panel at the screen centre
    ExpectNear(s.max, {410, 665, 0});

    const engine::UiDrawList& world = Ui().BuildWorldDrawList({0, 2, -10}, Vector3::Forward());
    ASSERT_FALSE(world.batches.empty());
    // The half-filled bar: from its left end to its middle, in the canvas plane.
    const engine::UiBatch& fill = world.batches.front();
    const Box f = Bounds(world, world.indices[fill.firstIndex], world.indices[fill.firstIndex] + 4);
    ExpectNear(f.min, {-0.8f, 2.05f, 0});
    ExpectNear(f.max, {0.0f, 2.25f, 0});
    // The title's glyphs stay inside its rectangle, in the same plane.
    const Box all = Bounds(world, 0, world.vertices.size());
    EXPECT_GE(all.min.x, -1.0f);
    EXPECT_LE(all.max.x, 1.0f);
    EXPECT_GE(all.min.y, 1.7f - 1e-4f);
    EXPECT_LE(all.max.y, 2.25f + 1e-4f);
    EXPECT_NEAR(all.min.z, 0, 1e-5f);
    EXPECT_NEAR(all.max.z, 0, 1e-5f);
    EXPECT_GT(all.vertices, 4 + 4 * 8);  // the bar and at least the title's letters

    // A press where the world bar would be in screen pixels reaches nothing on it.
    EXPECT_EQ(Ui().Raycast({0.5f, 2.1f}), nullptr);
    EXPECT_EQ(Ui().Raycast({360, 640}), FindComponent<engine::Image>("panel"));
}

TEST_F(WorldCanvasTest, CanvasesFartherFromTheCameraAreDrawnFirst) {
    Load(WorldCanvas("Near", R"("position": [0, 2, 3])") + ", " + WorldCanvas("Far", R"("position": [0, 2, 10])"));
    Step();
    struct Case {
        Vector3 eye, forward;
        float firstZ;
    };
    const Case cases[] = {
        {{0, 2, -10}, Vector3::Forward(), 10},  // from behind the runner: the far canvas first
        {{0, 2, 30}, Vector3::Back(), 3},       // from the other side: the order turns round
    };
    for (const Case& c : cases) {
        const engine::UiDrawList& world = Ui().BuildWorldDrawList(c.eye, c.forward);
        ASSERT_FALSE(world.vertices.empty());
        EXPECT_NEAR(world.vertices.front().position.z, c.firstZ, 1e-4f);
        EXPECT_NEAR(world.vertices.back().position.z, 13 - c.firstZ, 1e-4f);
    }
    // A hidden holder (the bars of a dead runner) draws nothing.
    Find("Far")->SetActive(false);
    Find("Near")->SetActive(false);
    Step();
    EXPECT_TRUE(Ui().BuildWorldDrawList({0, 2, -10}, Vector3::Forward()).vertices.empty());
}

// --- In a real window -----------------------------------------------------------------------

using testing_support::HasDisplay;
using testing_support::Pixel;
using testing_support::Screenshot;

// A runner cube with a half-filled bar and its title above it; a steel block between the camera
// and the bar hides the left part of the fill. The camera looks straight down +z from
// (0, 2.2, -6), 60 degrees vertical field of view.
const char* kScene = R"({"objects": [
  {"id": "camera", "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 2.2, -6]},
   "components": [{"type": "Camera", "fieldOfView": 60, "clearFlags": "SolidColor", "backgroundColor": "#1B3A78"}]},
  {"id": "runner", "name": "Runner", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#E9E1D3"}]}]},
  {"id": "bars", "name": "Bars", "transform": {"type": "RectTransform", "position": [0, 2.2, 0], "scale": 0.01,
     "sizeDelta": [200, 60]}, "components": [{"type": "Canvas", "renderMode": "WorldSpace"}]},
  {"id": "back", "name": "Bar Back", "parent": "bars",
   "transform": {"type": "RectTransform", "anchoredPosition": [0, 15], "sizeDelta": [200, 24]},
   "components": [{"type": "Image", "color": "#101830"}]},
  {"id": "fill", "name": "Bar Fill", "parent": "bars",
   "transform": {"type": "RectTransform", "anchoredPosition": [0, 15], "sizeDelta": [200, 24]},
   "components": [{"type": "Image", "color": "#FF5A1F", "imageType": "Filled", "fillAmount": 0.5}]},
  {"id": "title", "name": "Title", "parent": "bars",
   "transform": {"type": "RectTransform", "anchoredPosition": [0, -15], "sizeDelta": [200, 30]},
   "components": [{"type": "Text", "text": "FIRE BREATHING", "fontSize": 24, "color": "#FFFFFF"}]},
  {"id": "block", "name": "Block", "transform": {"position": [-0.5, 2.35, -2], "scale": 0.4},
   "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#5B6270"}]}]}
]})";

// The scenes below look straight down +z from (0, kEyeY, kEyeZ) with a 60 degree vertical field
// of view.
constexpr float kEyeY = 2.2f, kEyeZ = -6.0f;

// Renders `scene` with element-run in a window of w x h pixels, as the content of `dir`.
Screenshot Render(const testing_support::TempDir& dir, const char* scene, int w, int h) {
    dir.Write("build.json", R"({"scenes": ["scenes/shot.json"]})");
    dir.Write("scenes/shot.json", scene);
    return Screenshot::Take(dir, "--content " + dir.Path().string() + " --scene shot", w, h, "shot.png");
}

// The pixel where the world point (x, y, z) appears.
Pixel PixelAt(const Screenshot& image, Vector3 p) {
    const int w = image.Width(), h = image.Height();
    const float halfHeight = (p.z - kEyeZ) * std::tan(30.0f * 3.14159265f / 180.0f);
    const int column = static_cast<int>((p.x / (halfHeight * static_cast<float>(w) / static_cast<float>(h)) + 1) *
                                        0.5f * static_cast<float>(w));
    const int row = static_cast<int>((1 - (p.y - kEyeY) / halfHeight) * 0.5f * static_cast<float>(h));
    return image.At(column, row);
}

TEST(WorldCanvasScreenshotTest, BarAndTitleStandInTheSceneBehindNearerGeometry) {
    if (!HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
    testing_support::TempDir dir;
    const int w = 450;
    const auto image = Render(dir, kScene, w, 800);
    ASSERT_EQ(image.Width(), w);
    auto at = [&](float x, float y) { return PixelAt(image, {x, y, 0}); };
    auto orange = [](Pixel p) { return p.r > 200 && p.g > 60 && p.g < 130 && p.b < 70; };
    const float barY = 2.35f;
    // The visible part of the fill, right of the block and left of the middle.
    EXPECT_TRUE(orange(at(-0.25f, barY)));
    // Behind the block the fill is hidden: steel grey, not orange.
    const Pixel hidden = at(-0.8f, barY);
    EXPECT_FALSE(orange(hidden));
    EXPECT_NEAR(hidden.r, hidden.b, 40);
    // The empty half shows the dark bar back.
    const Pixel empty = at(0.5f, barY);
    EXPECT_LT(empty.r, 60);
    EXPECT_LT(empty.b, 80);
    // The title: white letters in its band below the bar, none of them in the band's margins.
    int white = 0;
    for (float x = -1.0f; x <= 1.0f; x += 0.01f)
        for (float y = 1.75f; y <= 2.15f; y += 0.01f) {
            const Pixel p = at(x, y);
            white += p.r > 230 && p.g > 230 && p.b > 230;
        }
    EXPECT_GT(white, 100);
}

// An orange panel on a world canvas at `position`, `width` x `height` world units.
std::string Panel(const std::string& id, Vector3 position, float width, float height) {
    auto number = [](float v) { return std::to_string(v); };
    return R"({"id": ")" + id + R"(", "transform": {"type": "RectTransform", "position": [)" + number(position.x) +
           ", " + number(position.y) + ", " + number(position.z) + R"(], "scale": 0.01, "sizeDelta": [)" +
           number(width * 100) + ", " + number(height * 100) +
           R"(]}, "components": [{"type": "Canvas", "renderMode": "WorldSpace"}]},
        {"id": ")" +
           id + R"(Image", "parent": ")" + id + R"(", "transform": {"type": "RectTransform", "sizeDelta": [)" +
           number(width * 100) + ", " + number(height * 100) +
           R"(]}, "components": [{"type": "Image", "color": "#FF5A1F"}]})";
}

TEST(WorldCanvasScreenshotTest, CanvasesAreFoggedByDistanceAsMeshesAre) {
    if (!HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
    // Fog from 10 to 40 units: a panel nearer than 10, one at about 26 and one at 60 beside a
    // block at the same distance.
    const Vector3 nearPanel{0, 1.2f, 0}, midPanel{0, 10.2f, 19}, farPanel{-8, 2.2f, 54}, farBlock{8, 2.2f, 54};
    const std::string scene = std::string(R"({"objects": [
      {"id": "camera", "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 2.2, -6]},
       "components": [{"type": "Camera", "fieldOfView": 60, "clearFlags": "SolidColor",
                       "backgroundColor": "#1B3A78"}]},
      {"id": "fog", "components": [{"type": "Fog", "color": "#F9CC9E", "startDistance": 10, "endDistance": 40}]},
      {"id": "block", "transform": {"position": [8, 2.2, 54], "scale": 12},
       "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#FF5A1F"}]}]},
      )") + Panel("near", nearPanel, 3, 1) +
                              ", " + Panel("mid", midPanel, 6, 3) + ", " + Panel("far", farPanel, 12, 12) + "]}";
    testing_support::TempDir dir;
    const auto image = Render(dir, scene.c_str(), 450, 800);
    ASSERT_EQ(image.Width(), 450);
    const Pixel orange{255, 90, 31}, fog{249, 204, 158};
    auto expectNear = [](Pixel actual, Pixel expected, int tolerance) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
    };
    {
        SCOPED_TRACE("before the fog starts: its own colour");
        expectNear(PixelAt(image, nearPanel), orange, 6);
    }
    {
        SCOPED_TRACE("part of the way: blended by its distance");
        const float t = ((midPanel - Vector3{0, kEyeY, kEyeZ}).Magnitude() - 10.0f) / 30.0f;
        auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        expectNear(PixelAt(image, midPanel), {mix(orange.r, fog.r), mix(orange.g, fog.g), mix(orange.b, fog.b)}, 8);
    }
    {
        SCOPED_TRACE("past the fog's end: the fog colour, as the block beside it");
        expectNear(PixelAt(image, farPanel), fog, 6);
        expectNear(PixelAt(image, farBlock), fog, 6);
    }
}

}  // namespace
