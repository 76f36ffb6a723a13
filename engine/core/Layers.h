#pragma once
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 object layers. Layer 0 is "Default"; content (the physics settings) names
// the others.
class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static void Reset();
};

}  // namespace engine
