#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/ui/UiFixture.h"

namespace {

// Sliced images at a canvas scale of 1 (canvas units are screen pixels).
class NineSliceTest : public ui_test::UiFixture {
protected:
    void SetUp() override { engine::Screen::SetSize(720, 1280); }

    struct Drawn {
        std::vector<float> xs, ys;  // distinct vertex lines, relative to the rectangle's lower left
        std::vector<float> us, vs;  // the texture coordinate on each of those lines (sorted by line, then coordinate)
        float area = 0;
        size_t triangles = 0;
    };
    // Draws one sliced image of `size` (centred on the screen) and reads its geometry back.
    Drawn Draw(const std::string& sprite, engine::Vector4 border, engine::Vector2 size) {
        RestartRuntime();
        LoadUi(Element("button", "\"sizeDelta\": [" + std::to_string(size.x) + ", " + std::to_string(size.y) + "]",
                       R"({"type": "Image", "imageType": "Sliced", "sprite": ")" + sprite + R"(", "border": [)" +
                           std::to_string(border.x) + ", " + std::to_string(border.y) + ", " +
                           std::to_string(border.z) + ", " + std::to_string(border.w) + "]}"));
        const engine::UiDrawList& list = engine::EventSystem::Current()->BuildDrawList();
        const float left = 360 - size.x / 2, bottom = 640 - size.y / 2;
        Drawn d;
        std::set<std::pair<float, float>> xu, yv;
        for (const auto& v : list.vertices) {
            xu.insert({std::round((v.position.x - left) * 100) / 100, v.uv.x});
            yv.insert({std::round((v.position.y - bottom) * 100) / 100, v.uv.y});
        }
        for (auto [x, u] : xu) d.xs.push_back(x), d.us.push_back(u);
        for (auto [y, v] : yv) d.ys.push_back(y), d.vs.push_back(v);
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            auto a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                 c = list.vertices[list.indices[i + 2]].position;
            d.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        d.triangles = list.indices.size() / 3;
        return d;
    }
};

TEST_F(NineSliceTest, CornersKeepTheirSizeAndTheMiddleStretches) {
    struct Case {
        const char* what;
        const char* sprite;  // 128 x 128 built-ins
        engine::Vector4 border;
        engine::Vector2 size;
        std::vector<float> xs, us, ys, vs;
        size_t triangles;
    };
    const float q = 0.25f;
    // clang-format off
    const Case cases[] = {
        {"wide button", "builtin/rounded", {32, 32, 32, 32}, {400, 100}, {0, 32, 368, 400}, {0, q, 1 - q, 1}, {0, 32, 68, 100},
         {1, 1 - q, q, 0}, 18},
        {"uneven borders", "builtin/rounded", {16, 48, 32, 8}, {200, 200}, {0, 16, 168, 200}, {0, 0.125f, 0.75f, 1},
         {0, 48, 192, 200}, {1, 0.625f, 0.0625f, 0}, 18},
        // A pill: the circle's halves as round ends; the height is too small for both borders, so
        // every border shrinks by the same factor and the ends stay round (32 x 32 corners).
        {"pill", "builtin/circle", {64, 64, 64, 64}, {300, 64}, {0, 32, 268, 300}, {0, 0.5f, 0.5f, 1}, {0, 32, 64},
         {1, 0.5f, 0}, 12},
        {"smaller than its borders", "builtin/rounded", {32, 32, 32, 32}, {40, 20}, {0, 10, 30, 40}, {0, q, 1 - q, 1},
         {0, 10, 10, 20}, {1, q, 1 - q, 0}, 12},  // the middle row has no height: the top and bottom borders meet
        {"no border", "builtin/rounded", {0, 0, 0, 0}, {100, 50}, {0, 100}, {0, 1}, {0, 50}, {1, 0}, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn d = Draw(c.sprite, c.border, c.size);
        ASSERT_EQ(d.xs.size(), c.xs.size());
        ASSERT_EQ(d.ys.size(), c.ys.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_NEAR(d.xs[i], c.xs[i], 0.01f);
            EXPECT_NEAR(d.us[i], c.us[i], 1e-5f);
        }
        for (size_t i = 0; i < c.ys.size(); ++i) {
            EXPECT_NEAR(d.ys[i], c.ys[i], 0.01f);
            EXPECT_NEAR(d.vs[i], c.vs[i], 1e-5f);
        }
        EXPECT_NEAR(d.area, c.size.x * c.size.y, 1.0f) << "covers the rectangle once";
        EXPECT_EQ(d.triangles, c.triangles) << "zero-width slices are not drawn";
    }
}

TEST_F(NineSliceTest, ASlicedImageWithoutASpriteIsAPlainRectangle) {
    LoadUi(Element("panel", R"("sizeDelta": [200, 100])",
                   R"({"type": "Image", "imageType": "Sliced", "border": [30, 30, 30, 30]})"));
    const engine::UiDrawList& list = engine::EventSystem::Current()->BuildDrawList();
    EXPECT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.indices.size(), 6u);
}

}  // namespace
