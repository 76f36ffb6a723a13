#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries and settings of the current runtime's physics world, for game code. Layer masks have
// bit n set for layer n; triggers are skipped unless asked for.
class Physics {
public:
    static constexpr uint32_t kAllLayers = ~0u;

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    // Sweeps a sphere of `radius` from `origin` along `direction`.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    // Appends the colliders touching the sphere to `out`.
    static void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask = kAllLayers, bool hitTriggers = false);

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace engine
