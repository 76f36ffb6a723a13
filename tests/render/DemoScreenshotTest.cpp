// Renders the demo scene in a real window (under Xvfb with Mesa's software renderer in CI) and
// checks what a person would look for, at three screen shapes: sky at the top, the track's stone
// in the lower middle, the HUD label where its anchors put it, and the power bar filled 60 %.

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshot.h"

namespace {

using testing_support::Pixel;
using testing_support::Screenshot;

TEST(DemoScreenshotTest, SkyTrackLabelAndFillAtThreeScreenShapes) {
    if (!testing_support::HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
    testing_support::TempDir dir;
    for (auto [w, h] : {std::pair{450, 800}, std::pair{540, 1170}, std::pair{768, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Screenshot shot = Screenshot::Take(dir, "--scene demo", w, h, "demo-" + std::to_string(w) + ".png");
        ASSERT_EQ(shot.Width(), w);
        ASSERT_EQ(shot.Height(), h);
        // The canvas matches the 720-unit reference width.
        const float scale = static_cast<float>(w) / 720.0f;

        // Sky: the top corners are blue-ish, bluer than the warm horizon haze.
        for (int x : {3, w - 4}) {
            const Pixel sky = shot.At(x, 3);
            EXPECT_GT(sky.b, sky.r) << "sky at the top " << sky.r << "," << sky.g << "," << sky.b;
        }
        // Track: light warm stone in the lower middle, left of the runner.
        const Pixel stone = shot.At(w * 3 / 10, h * 3 / 4);
        EXPECT_GT(stone.r, 170);
        EXPECT_GT(stone.g, 160);
        EXPECT_GE(stone.r + 10, stone.b);
        EXPECT_LT(std::abs(stone.r - stone.g), 30);

        // Label "LEVEL 1": white text pixels inside its rectangle (640 x 90 units, 130 units from
        // the top, centred), and centred horizontally on the screen.
        int minX = w, maxX = -1, minY = h, maxY = -1, white = 0;
        for (int y = 0; y < h * 2 / 5; ++y)
            for (int x = 0; x < w; ++x) {
                const Pixel p = shot.At(x, y);
                if (p.r < 240 || p.g < 240 || p.b < 240) continue;
                ++white;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        ASSERT_GT(white, 100) << "no label text";
        EXPECT_NEAR((minX + maxX) / 2.0f, w / 2.0f, 0.03f * static_cast<float>(w));
        EXPECT_GE(minY, static_cast<int>(130 * scale) - 2);
        EXPECT_LE(maxY, static_cast<int>(220 * scale) + 2);

        // Power bar: 480 units wide, its middle row 82 units from the top; 60 % is fire orange.
        const int row = static_cast<int>(82 * scale);
        const int left = static_cast<int>(w / 2.0f - 240 * scale) + 2,
                  right = static_cast<int>(w / 2.0f + 240 * scale) - 2;
        int orange = 0;
        for (int x = left; x < right; ++x) {
            const Pixel p = shot.At(x, row);
            if (p.r > 200 && p.g < 140 && p.b < 80) ++orange;
        }
        EXPECT_NEAR(static_cast<float>(orange) / static_cast<float>(right - left), 0.6f, 0.03f);
    }
}

}  // namespace

namespace {

TEST(WindowedStartTest, WithoutADisplayItSaysSoInOneLineAndSuggestsHeadless) {
    testing_support::TempDir dir;
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(ELEMENT_RUN_BINARY) +
                                " --scene demo --data-dir " + dir.Path().string() + " 2>&1";
    const app_tests::ProgramRun run = app_tests::RunCommand(command);
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

}  // namespace
