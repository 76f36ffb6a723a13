/*
 * Lookups and changes share one table built on first use, where an empty string marks an unnamed
 * layer.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names{"Default"};
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    // Unnamed layers are skipped, so an empty query finds nothing; of duplicate names the lowest
    // layer wins.
    for (int i = 0; i < kCount; ++i)
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? Names()[static_cast<size_t>(layer)] : none;
}

void Layers::SetName(int layer, std::string name) {
    if (layer > 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::Reset() {
    // This empties layer 0 too, so its name is put back next.
    Names() = {};
    Names()[0] = "Default";
}

}  // namespace engine
