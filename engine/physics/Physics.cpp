/*
 * Forwards static physics calls to the PhysicsWorld of the current runtime. The world is looked up
 * anew on each call, so no pointer outlives a runtime. Without a runtime the queries find nothing,
 * the setters do nothing and Gravity gives the default value.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Null when no runtime is current, which the callers test for.
PhysicsWorld* World() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                      bool hitTriggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, RaycastHit& hit,
                         uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* w = World();
    return w && w->SphereCast(origin, radius, direction, maxDistance, hit, layerMask, hitTriggers);
}

void Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                            bool hitTriggers) {
    if (PhysicsWorld* w = World()) w->OverlapSphere(center, radius, out, layerMask, hitTriggers);
}

Vector3 Physics::Gravity() {
    PhysicsWorld* w = World();
    return w ? w->Gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The sense turns round here: ignoring a pair means that its layers do not collide.
    if (PhysicsWorld* w = World()) w->SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World();
    // An index outside 0 to kCount - 1 reads as not ignored, and is never used to index or shift
    // the layer masks.
    return w && layerA >= 0 && layerB >= 0 && layerA < Layers::kCount && layerB < Layers::kCount &&
           !w->LayersCollide(layerA, layerB);
}

}  // namespace engine
