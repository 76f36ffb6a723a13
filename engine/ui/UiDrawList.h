#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Sprite;

// One vertex of UI geometry: the position below its canvas in world space (screen pixels with
// the origin bottom left under a screen-space canvas, world units under a world-space one),
// texture coordinates (v = 0 at the top row of the sprite's pixels), colour with every
// canvas-group alpha already applied.
struct UiVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// A run of triangles drawn with one texture: indices [firstIndex, firstIndex + indexCount).
struct UiBatch {
    const Sprite* texture;  // an image's sprite, a font atlas, or Sprite::White()
    uint32_t firstIndex;
    uint32_t indexCount;
};

// What the UI asks the renderer to draw this frame: indexed triangles with alpha blending,
// batches in draw order (later over earlier). Built by EventSystem::BuildDrawList (screen
// space, no depth test) and EventSystem::BuildWorldDrawList (world space, depth-tested).
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;

    // Empties the lists, keeping their memory.
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // Starts (or continues) a batch with this texture; returns the index of the next vertex.
    uint32_t Begin(const Sprite* texture);
    // Adds a triangle of three vertex numbers relative to `base` (from Begin).
    void Triangle(uint32_t base, uint32_t a, uint32_t b, uint32_t c);
    void Vertex(Vector3 position, Vector2 uv, Color color) { vertices.push_back({position, uv, color}); }
};

}  // namespace engine
