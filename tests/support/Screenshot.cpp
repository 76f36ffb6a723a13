/*
 * Runs the game program as a separate process, loads the image it saved and hands out single
 * pixels for tests to compare.
 */
#include "tests/support/Screenshot.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace testing_support {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

Screenshot Screenshot::Take(const TempDir& dir, const std::string& arguments, int width, int height,
                            const std::string& file) {
    const std::string path = (dir.Path() / file).string();
    // Mesa's driver leaks on unload; that is not ours to report.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 " +
                                std::string(ELEMENT_RUN_BINARY) + " " + arguments + " --frames 3 --window " +
                                std::to_string(width) + "x" + std::to_string(height) + " --data-dir " +
                                dir.Path().string() + " --screenshot " + path + " 2>&1";
    // This expectation records a failure without returning, so the load below is still attempted.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Screenshot(engine::Sprite::Load(path, path));
}

Pixel Screenshot::At(int x, int y) const {
    // Rows run from the top with four values per pixel: at width 640, pixel (10, 2) starts at (2 *
    // 640 + 10) * 4 = 5160. The coordinates must lie inside the image.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)) * 4;
    const auto& p = image_->Pixels();
    return {p[i], p[i + 1], p[i + 2]};
}

}  // namespace testing_support
