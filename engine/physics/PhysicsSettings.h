#pragma once
#include <array>
#include <cstdint>
#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/math/Vector3.h"

namespace engine {

// World-wide physics values from content/physics.json: gravity, layer names and which layers
// collide. A missing file gives the defaults (every layer collides with every layer). A runtime
// given a content folder names its layers from the file when it is created.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};  // metres per second squared
    // Bit b of masks[a] is set when layer a collides with layer b; the matrix stays symmetric.
    std::array<uint32_t, Layers::kCount> masks;

    PhysicsSettings() { masks.fill(~0u); }
    bool LayersCollide(int a, int b) const { return (masks[static_cast<size_t>(a)] >> b) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);

    // Reads the file and names its layers in `layers`; throws ContentError naming the field.
    static PhysicsSettings Load(const std::filesystem::path& file, Layers& layers);
};

}  // namespace engine
