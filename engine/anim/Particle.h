#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// One live particle. position, size, color and rotation are what is drawn (world space; a
// camera-facing quad of side `size`, turned `rotation` degrees about the view axis); the rest
// is simulation state.
struct Particle {
    Vector3 position;
    float size = 1;
    Color color;
    float rotation = 0;

    Vector3 simulatedPosition;  // in the system's simulation space
    Vector3 velocity;           // in the system's simulation space
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    Color startColor;
};

}  // namespace engine
