#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;

// What a ray cast or sweep hit. The pointers are valid until the next physics step.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
};

}  // namespace engine
