#pragma once
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"
#include "tests/support/HeadlessFixture.h"

namespace testing_support {

// Whether there is a display to open a window on; tests that need one skip without it.
bool HasDisplay();

// A colour read from a screenshot, 0..255 a channel.
struct Pixel {
    int r, g, b;
};

// A frame drawn by the game program in a real window (Mesa's software renderer under Xvfb).
class Screenshot {
public:
    // Runs element-run for three frames in a `width` x `height` window with `arguments` (the
    // scene, a content folder...) and its data in `dir`, and loads the screenshot it writes to
    // `dir`/`file`. The test fails when the program does.
    static Screenshot Take(const TempDir& dir, const std::string& arguments, int width, int height,
                           const std::string& file);

    int Width() const { return image_->Width(); }
    int Height() const { return image_->Height(); }
    // x from the left, y from the top.
    Pixel At(int x, int y) const;

private:
    explicit Screenshot(std::shared_ptr<engine::Sprite> image) : image_(std::move(image)) {}
    std::shared_ptr<engine::Sprite> image_;
};

}  // namespace testing_support
