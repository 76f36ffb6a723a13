#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// Writes RGBA rows (top row first) as a PNG file; false when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
