/*
 * Groups UI triangles into batches by texture.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

uint32_t UiDrawList::Begin(const Sprite* texture) {
    // Only the last batch is extended, so textures A, B, A make three batches and draw order is
    // kept.
    if (batches.empty() || batches.back().texture != texture)
        batches.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
    return static_cast<uint32_t>(vertices.size());
}

void UiDrawList::Triangle(uint32_t base, uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(base + a);
    indices.push_back(base + b);
    indices.push_back(base + c);
    batches.back().indexCount += 3;
}

}  // namespace engine
