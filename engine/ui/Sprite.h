#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An image in CPU memory: RGBA, 8 bits per channel, rows from the top. The renderer keeps one
// texture per sprite, keyed by Id(), and uploads again when Version() changes.
class Sprite {
public:
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba);

    // Loads a PNG (or any format stb_image reads); a missing or unreadable file is a
    // ContentError naming it.
    static std::shared_ptr<Sprite> Load(const std::filesystem::path& file, const std::string& label);
    // Generated shapes, white with soft (anti-aliased) edges, for tinting by an image's colour.
    static std::shared_ptr<Sprite> Square(int size);
    static std::shared_ptr<Sprite> Circle(int diameter);
    static std::shared_ptr<Sprite> RoundedRect(int width, int height, int radius);
    // One shared plain white sprite (what an image without a sprite draws with).
    static const std::shared_ptr<const Sprite>& White();

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Changing pixels bumps the version.
    std::vector<uint8_t>& MutablePixels() {
        ++version_;
        return pixels_;
    }
    uint64_t Id() const { return id_; }
    uint32_t Version() const { return version_; }

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint32_t version_ = 1;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
