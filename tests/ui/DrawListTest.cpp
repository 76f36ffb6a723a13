/*
 * Reads back the triangles the UI would draw and checks them against shapes worked out by hand.
 * The fixture loads one filled bar on a screen where a canvas unit is a pixel, and Drawn() reduces
 * the current draw list to an area, bounds and a vertex count. The fill test changes that one
 * image in place from case to case, while the group and text test loads its own scene and looks
 * into the batches directly. The last test loads a scene with a sprite that cannot be found and
 * checks what the error says.
 */
#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::FillMethod;

class DrawListTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);  // canvas units are pixels
        LoadUi(Element("bar", R"("sizeDelta": [200, 100])", R"({"type": "Image", "imageType": "Filled"})"));
    }
    // Area and bounds of the triangles drawn.
    struct Shape {
        // The bounds start inverted so that the first vertex replaces them. With an empty list
        // they stay that way, which is why cases with no area skip the bounds checks.
        float area = 0, minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        size_t vertices = 0;
    };
    Shape Drawn() {
        const engine::UiDrawList& list = engine::EventSystem::Current()->BuildDrawList();
        Shape s;
        s.vertices = list.vertices.size();
        // Indices are taken three at a time as separate triangles. The bounds below go over the
        // vertices instead, so a vertex that no triangle uses would still widen them.
        for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            auto a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                 c = list.vertices[list.indices[i + 2]].position;
            // Half the absolute cross product, so winding does not matter. Areas add up without
            // cancelling, so triangles that overlap count twice and show up as too large an area.
            s.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        for (const auto& v : list.vertices) {
            s.minX = std::min(s.minX, v.position.x);
            s.maxX = std::max(s.maxX, v.position.x);
            s.minY = std::min(s.minY, v.position.y);
            s.maxY = std::max(s.maxY, v.position.y);
        }
        return s;
    }
};

TEST_F(DrawListTest, FillAmountsClampAndDrawTheRightPortion) {
    auto* image = FindComponent<engine::Image>("bar");
    ASSERT_EQ(image->Type(), engine::ImageType::Filled);
    // The bar covers x 260..460, y 590..690 (area 20000).
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float area;
        float minX, maxX, minY, maxY;  // checked when area > 0
    };
    // Areas are the clamped amount times 20000: 0.25 horizontally is a strip 50 wide and 100 high,
    // 5000. Origin 1 fills from the right or the top, so 0.3 vertically covers y 660..690. The
    // amounts 1.7 and -0.5 must act as 1 and 0.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, 5000, 260, 310, 590, 690},
        {FillMethod::Horizontal, 1, 0.25f, 5000, 410, 460, 590, 690},
        {FillMethod::Horizontal, 0, 1.7f, 20000, 260, 460, 590, 690},
        {FillMethod::Horizontal, 0, -0.5f, 0, 0, 0, 0, 0},
        {FillMethod::Vertical, 1, 0.3f, 6000, 260, 460, 660, 690},
        {FillMethod::Radial360, 0, 0.5f, 10000, 260, 360, 590, 690},  // clockwise from the bottom: the left half
        {FillMethod::Radial360, 0, 0.25f, 5000, 260, 360, 590, 640},  // the lower-left quarter
        {FillMethod::Radial180, 0, 0.5f, 10000, 260, 360, 590, 690},  // from the left edge over the top: the left half
        {FillMethod::Radial90, 0, 0.5f, 10000, 260, 460, 590,
         690},  // about the lower-left corner: the upper-left triangle
        {FillMethod::Radial360, 0, 1.0f, 20000, 260, 460, 590, 690},
    };
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        // The getter has to return the clamped amount too, not the value that was passed in.
        EXPECT_GE(image->FillAmount(), 0.0f);
        EXPECT_LE(image->FillAmount(), 1.0f);
        Shape s = Drawn();
        const std::string what = std::string(engine::EnumNames<FillMethod>::names[static_cast<size_t>(c.method)]) +
                                 " origin " + std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        EXPECT_NEAR(s.area, c.area, 1.0f) << what;
        if (c.area == 0) {
            // An empty fill must add no vertices at all; triangles of zero size would pass the
            // area check but fail here.
            EXPECT_EQ(s.vertices, 0u) << what;
            continue;
        }
        EXPECT_NEAR(s.minX, c.minX, 0.01f) << what;
        EXPECT_NEAR(s.maxX, c.maxX, 0.01f) << what;
        EXPECT_NEAR(s.minY, c.minY, 0.01f) << what;
        EXPECT_NEAR(s.maxY, c.maxY, 0.01f) << what;
    }
    // Radial90 at 0.5 is the triangle above the diagonal: it reaches the upper-right corner.
    image->SetFillMethod(FillMethod::Radial90);
    // The bounds of this triangle equal those of the whole bar, so the table cannot tell which
    // half was drawn. The origin is still 0 from the last case.
    image->SetFillAmount(0.5f);
    const auto& list = engine::EventSystem::Current()->BuildDrawList();
    bool reachesTopRight = false, reachesBottomRight = false;
    for (const auto& v : list.vertices) {
        reachesTopRight =
            reachesTopRight || (std::abs(v.position.x - 460) < 0.01f && std::abs(v.position.y - 690) < 0.01f);
        reachesBottomRight =
            reachesBottomRight || (std::abs(v.position.x - 460) < 0.01f && std::abs(v.position.y - 590) < 0.01f);
    }
    EXPECT_TRUE(reachesTopRight);
    EXPECT_FALSE(reachesBottomRight);
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownTheTreeAndColourIsKept) {
    engine::Screen::SetSize(720, 1280);
    // SetUp has already loaded the bar; this test starts again from a fresh runtime because the
    // batch count below is for its own elements.
    RestartRuntime();
    LoadUi(Element("outer", R"("sizeDelta": [400, 400])", R"({"type": "CanvasGroup", "alpha": 0.5})") +
           Element("inner", R"("sizeDelta": [300, 300])", R"({"type": "CanvasGroup", "alpha": 0.5})", "outer") +
           Element("dot", R"("sizeDelta": [10, 10])",
                   R"({"type": "Image", "color": [1, 0, 0, 0.8], "sprite": "builtin/circle"})", "inner") +
           Element("label", R"("sizeDelta": [300, 60])", R"({"type": "Text", "text": "Level 12", "fontSize": 40})"));
    const auto& list = engine::EventSystem::Current()->BuildDrawList();
    // The dot and the label use different textures, so they cannot share a batch. The dot comes
    // first as the earlier element.
    ASSERT_EQ(list.batches.size(), 2u);
    const auto& dot = list.vertices[list.indices[list.batches[0].firstIndex]];
    // Both groups above the dot apply: 0.8 * 0.5 * 0.5 = 0.2. The red channel must stay at 1, so
    // the alpha is not multiplied into the colour.
    EXPECT_NEAR(dot.color.a, 0.8f * 0.25f, 1e-6f);
    EXPECT_EQ(dot.color.r, 1.0f);
    EXPECT_EQ(list.batches[0].texture->Name(), "builtin/circle");
    // The text: one quad per visible glyph ("Level 12": 7), inside its rectangle, on the font atlas.
    EXPECT_EQ(list.batches[1].indexCount, 7u * 6u);
    EXPECT_EQ(list.batches[1].texture, engine::Font::Default().Atlas().get());
    for (uint32_t i = 0; i < list.batches[1].indexCount; ++i) {
        const auto& v = list.vertices[list.indices[list.batches[1].firstIndex + i]];
        // The label is 300 x 60 around the screen centre (360, 640), which gives x 210..510 and y
        // 610..670.
        EXPECT_GE(v.position.x, 210.0f);
        EXPECT_LE(v.position.x, 510.0f);
        EXPECT_GE(v.position.y, 610.0f);
        EXPECT_LE(v.position.y, 670.0f);
    }
}

TEST_F(DrawListTest, AMissingSpriteIsAContentErrorNamingIt) {
    try {
        Scenes().LoadSceneFromTextNow(
            R"({"objects": [{"id": "icon", "components": [{"type": "Image", "sprite": "sprites/nope.png"}]}]})",
            "hud.json");
        // Reached only if the load did not throw. FAIL returns from the test rather than throwing,
        // so the handler below does not see it.
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("hud.json"), std::string::npos) << message;
        EXPECT_NE(message.find("icon"), std::string::npos) << message;
        EXPECT_NE(message.find("sprites/nope.png"), std::string::npos) << message;
    }
}

}  // namespace
