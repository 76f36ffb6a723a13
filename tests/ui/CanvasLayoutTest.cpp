/*
 * Checks where anchored elements land in screen pixels for several screen sizes and width/height
 * match values. The first test reloads one layout for each screen and compares world corners with
 * positions worked out from the canvas scale. The second writes a position in pixels and reads it
 * back in canvas units, then does the reverse. Both set the screen size before LoadUi, which ends
 * with a Step, so a frame has run before anything is read.
 */
#include <cmath>

#include "engine/ui/Canvas.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::Vector2;

class CanvasLayoutTest : public ui_test::UiFixture {};

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(CanvasLayoutTest, AnchoredElementsStayInPlaceOnEveryScreen) {
    struct Screen {
        int width, height;
        float match;
    };
    const Screen screens[] = {{720, 1280, 0}, {1080, 2340, 0}, {1536, 2048, 0}, {1080, 2340, 1}, {1536, 2048, 0.5f}};
    for (const Screen& s : screens) {
        engine::Screen::SetSize(s.width, s.height);
        RestartRuntime();
        LoadUi(
            Element(
                "topRight",
                R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-20, -30], "sizeDelta": [100, 50])",
                "") +
                Element(
                    "bottomBar",
                    R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 10], "sizeDelta": [-40, 80])",
                    "") +
                Element("centre", R"("anchoredPosition": [0, 100], "sizeDelta": [200, 200])", "") +
                Element(
                    "child",
                    R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [5, 5], "sizeDelta": [10, 10])",
                    "", "centre"),
            s.match);
        const float W = static_cast<float>(s.width), H = static_cast<float>(s.height);
        // The match value blends the two ratios in log space: 0 follows the width, 1 the height,
        // and 0.5 gives their geometric mean. For 1536 x 2048 the ratios 2.133 and 1.6 give about
        // 1.848.
        const float scale = std::exp2(std::log2(W / 720) * (1 - s.match) + std::log2(H / 1280) * s.match);
        const std::string at =
            std::to_string(s.width) + "x" + std::to_string(s.height) + " match " + std::to_string(s.match);
        EXPECT_NEAR(FindComponent<engine::Canvas>("Canvas")->ScaleFactor(), scale, 1e-4f) << at;

        auto tr = RectOf("topRight").WorldCorners();
        ExpectNear({tr[2].x, tr[2].y}, {W - 20 * scale, H - 30 * scale}, at + " top-right corner");
        ExpectNear({tr[0].x, tr[0].y}, {W - 120 * scale, H - 80 * scale}, at + " top-right element's lower left");

        auto bar = RectOf("bottomBar").WorldCorners();
        // With anchors at both sides, sizeDelta is relative to the anchored span: the full width
        // less 40 units, which the centred pivot splits into 20 at either end.
        ExpectNear({bar[0].x, bar[0].y}, {20 * scale, 10 * scale}, at + " stretched bar, left end");
        ExpectNear({bar[2].x, bar[2].y}, {W - 20 * scale, 90 * scale}, at + " stretched bar, right end");

        ExpectNear({RectOf("centre").Position().x, RectOf("centre").Position().y}, {W / 2, H / 2 + 100 * scale},
                   at + " centre");
        auto child = RectOf("child").WorldCorners();
        // The parent's lower left is (W / 2 - 100 * scale, H / 2), since its 100 unit offset
        // upwards cancels half its height; the child sits 5 units in from there.
        ExpectNear({child[0].x, child[0].y}, {W / 2 - 95 * scale, H / 2 + 5 * scale}, at + " child of centre");
    }
}

TEST_F(CanvasLayoutTest, WorldPositionIsScreenPixelsAndMovesTheAnchoredPosition) {
    engine::Screen::SetSize(1080, 1920);  // scale 1.5
    LoadUi(Element(
        "icon", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [40, 40])", ""));
    engine::RectTransform& icon = RectOf("icon");
    icon.SetPosition({300, 600, 0});
    ExpectNear(icon.AnchoredPosition(), {200, 400}, "anchored position from a screen point");
    // The position has to survive a frame, so a layout pass must not put the icon back.
    Step();
    EXPECT_NEAR(icon.Position().x, 300, 0.01f);
    EXPECT_NEAR(icon.Position().y, 600, 0.01f);
    icon.SetAnchoredPosition({10, 20});
    EXPECT_NEAR(icon.Position().x, 15, 0.01f);
    EXPECT_NEAR(icon.Position().y, 30, 0.01f);
}

}  // namespace
