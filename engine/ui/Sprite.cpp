/*
 * Builds sprites from image files or from distance functions and gives each constructed one its
 * own id. Shapes go through a shared rasteriser that yields one alpha byte a pixel, while files
 * are decoded to RGBA and can be reduced to alpha afterwards. The macro makes stb_image.h emit its
 * function bodies here, so only one source file of a program may define it.
 */
#define STB_IMAGE_IMPLEMENTATION
#include "engine/ui/Sprite.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/assets/ContentError.h"

namespace engine {

namespace {
// Atomic, so sprites constructed on different threads still get distinct ids.
std::atomic<uint64_t> nextSpriteId{1};

// The alpha of white pixels that is the coverage of a shape given by its signed distance
// (negative inside), sampled at pixel centres with a one-pixel soft edge.
template <class Distance>
std::vector<uint8_t> Shape(int width, int height, Distance distance) {
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Half a pixel or more inside gives 1, half a pixel or more outside gives 0; exactly
            // on the edge gives 0.5, stored as 128.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    return alpha;
}
}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Sprite(std::move(name), width, height, 4, std::move(rgba)) {}

Sprite::Sprite(std::string name, int width, int height, int channels, std::vector<uint8_t> pixels)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      channels_(channels),
      pixels_(std::move(pixels)),
      id_(nextSpriteId++) {}

std::shared_ptr<Sprite> Sprite::WhiteWithAlpha(std::string name, int width, int height, std::vector<uint8_t> alpha) {
    // The constructor taking a channel count is private, so make_shared could not call it.
    return std::shared_ptr<Sprite>(new Sprite(std::move(name), width, height, 1, std::move(alpha)));
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, const std::string& label) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand any file to RGBA; channels receives the count found in
    // the file.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        // The error_code overload reports trouble without throwing, so the ContentError below is
        // what the caller gets.
        std::error_code ec;
        bool exists = std::filesystem::exists(file, ec);
        throw ContentError(label + ": " + (exists ? "cannot read image " : "missing image file ") + file.string() +
                           (exists ? std::string(" (") + stbi_failure_reason() + ")" : ""));
    }
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Sprite>(label, w, h, std::move(rgba));
}

std::shared_ptr<Sprite> Sprite::AlphaIfWhite(std::shared_ptr<Sprite> sprite) {
    const std::vector<uint8_t>& p = sprite->pixels_;
    if (sprite->channels_ != 4) return sprite;
    for (size_t i = 0; i < p.size(); i += 4)
        if ((p[i] & p[i + 1] & p[i + 2]) != 255) return sprite;
    std::vector<uint8_t> alpha(p.size() / 4);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = p[i * 4 + 3];
    return WhiteWithAlpha(sprite->name_, sprite->width_, sprite->height_, std::move(alpha));
}

std::shared_ptr<Sprite> Sprite::Square(int size) {
    return WhiteWithAlpha("builtin/square", size, size,
                          std::vector<uint8_t>(static_cast<size_t>(size) * static_cast<size_t>(size), 255));
}

std::shared_ptr<Sprite> Sprite::Circle(int diameter) {
    float r = static_cast<float>(diameter) * 0.5f;
    return WhiteWithAlpha("builtin/circle", diameter, diameter,
                          Shape(diameter, diameter, [r](float x, float y) { return std::hypot(x - r, y - r) - r; }));
}

std::shared_ptr<Sprite> Sprite::RoundedRect(int width, int height, int radius) {
    float hw = static_cast<float>(width) * 0.5f, hh = static_cast<float>(height) * 0.5f;
    // Limits the radius to half the shorter side: a 100 x 20 shape asked for radius 32 gets 10.
    float rad = static_cast<float>(std::min({radius, width / 2, height / 2}));
    return WhiteWithAlpha("builtin/rounded", width, height, Shape(width, height, [=](float x, float y) {
                              // abs folds the four corners into one; q is measured from the corner
                              // of the rectangle inset by rad. For 128 x 128 with radius 32, the
                              // pixel centre (0.5, 0.5) has q = (31.5, 31.5), so the distance is
                              // about 44.5 - 32 = 12.5 and the alpha is 0.
                              float qx = std::abs(x - hw) - (hw - rad), qy = std::abs(y - hh) - (hh - rad);
                              float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                              return outside + std::min(std::max(qx, qy), 0.0f) - rad;
                          }));
}

const std::shared_ptr<const Sprite>& Sprite::White() {
    // Built once on first use; sharing one id lets the renderer share one texture.
    static const std::shared_ptr<const Sprite> white =
        std::make_shared<Sprite>("builtin/white", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    return white;
}

}  // namespace engine
