#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An image in CPU memory, 8 bits per channel, rows from the top: RGBA, or a single channel that
// is the alpha of a white image (a font atlas: a quarter of the memory, here and in the texture).
// The renderer keeps one texture per sprite, keyed by Id(), and uploads again when Version()
// changes.
class Sprite {
public:
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // A white image whose alpha is `alpha` (one byte a pixel).
    static std::shared_ptr<Sprite> WhiteWithAlpha(std::string name, int width, int height, std::vector<uint8_t> alpha);

    // Loads a PNG (or any format stb_image reads); a missing or unreadable file is a
    // ContentError naming it.
    static std::shared_ptr<Sprite> Load(const std::filesystem::path& file, const std::string& label);
    // The same image kept as its alpha alone when every pixel is white (a quarter of the
    // memory, drawn the same), else `sprite` itself.
    static std::shared_ptr<Sprite> AlphaIfWhite(std::shared_ptr<Sprite> sprite);
    // Generated shapes, white with soft (anti-aliased) edges, for tinting by an image's colour
    // (single channel).
    static std::shared_ptr<Sprite> Square(int size);
    static std::shared_ptr<Sprite> Circle(int diameter);
    static std::shared_ptr<Sprite> RoundedRect(int width, int height, int radius);
    // One shared plain white sprite (what an image without a sprite draws with).
    static const std::shared_ptr<const Sprite>& White();

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Channels() const { return channels_; }  // 4: RGBA; 1: alpha of white
    // Channels() bytes a pixel.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Changing pixels bumps the version.
    std::vector<uint8_t>& MutablePixels() {
        ++version_;
        return pixels_;
    }
    uint64_t Id() const { return id_; }
    uint32_t Version() const { return version_; }

private:
    Sprite(std::string name, int width, int height, int channels, std::vector<uint8_t> pixels);
    std::string name_;
    int width_;
    int height_;
    int channels_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint32_t version_ = 1;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
