#pragma once
#include <array>
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 object layers of one runtime. Layer 0 is "Default"; content (the physics
// settings) names the others when the runtime is given its content folder.
class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has this name.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed layer or one out of range.
    const std::string& LayerToName(int layer) const;
    // Layer 0 keeps its name.
    void SetName(int layer, std::string name);

private:
    std::array<std::string, kCount> names_{"Default"};
};

}  // namespace engine
