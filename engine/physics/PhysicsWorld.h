#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class CharacterController;
class Collider;
class Joint;
class RigidBody;
class Runtime;
class SceneObject;
class Transform;

// The physics world of a runtime (Bullet, single-threaded, stepped at the fixed step). Each step
// it moves kinematic bodies, static colliders and character controllers to their transforms
// (sweeping the moving ones so a fast move cannot skip a trigger), simulates, writes dynamic
// bodies back to their transforms, then reports every trigger pair that started to overlap.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr int kFrameOrder = 300;  // see EngineSystem
    // Values of btCollisionObject::getUserIndex() telling what getUserPointer() points to.
    static constexpr int kColliderObject = 1;
    static constexpr int kBodyObject = 2;

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void PhysicsStep(float fixedDeltaTime) override;

    Vector3 Gravity() const { return settings_.gravity; }
    void SetGravity(Vector3 gravity);
    bool LayersCollide(int a, int b) const { return settings_.LayersCollide(a, b); }
    void SetLayersCollide(int a, int b, bool collide);

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                 bool hitTriggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, RaycastHit& hit,
                    uint32_t layerMask, bool hitTriggers);
    // Appends the colliders overlapping the sphere to `out`.
    void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask, bool hitTriggers);

    // Moves changed transforms into the world now (done at every step anyway).
    void SyncTransforms();

    size_t ColliderCount() const { return colliders_.size(); }
    size_t BodyCount() const { return bodies_.size(); }

    // The collider behind a Bullet object (a body's compound child by index), or null.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

private:
    friend class Collider;
    friend class RigidBody;
    friend class Joint;
    friend class CharacterController;

    struct Pair {
        uint64_t key;  // lower serial in the high half
        Collider* a;   // the collider with the lower serial
        Collider* b;
        friend bool operator<(const Pair& x, const Pair& y) { return x.key < y.key; }
    };
    struct Enter {
        Ref<Collider> a;
        Ref<Collider> b;
    };
    // Pairs Bullet may consider: layers collide, not two static objects, and either a trigger
    // is involved or one of the two responds dynamically.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    // Result of a character controller's sweep or ray.
    struct SweepHit {
        float fraction = 1.0f;
        Vector3 normal;
        Vector3 point;  // where the shape (or ray) touched, world units
    };

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void RebuildCollider(Collider& c);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void ChangeBodyKind(RigidBody& b);
    void RebuildCompound(RigidBody& b);
    void AddBodyToBullet(RigidBody& b);
    void RemoveBodyFromBullet(RigidBody& b);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void Connect(Joint& j);
    void Disconnect(Joint& j);
    void ReconnectJointsOf(const RigidBody& b);
    void DisconnectJointsOf(const RigidBody& b);

    // Sweeps a controller's capsule against non-trigger colliders of the layers it collides with.
    bool SweepController(const CharacterController& cc, Vector3 from, Vector3 to, SweepHit& hit);
    // A ray against what the controller's capsule collides with.
    bool RaycastController(const CharacterController& cc, Vector3 from, Vector3 to, SweepHit& hit);
    // Records every trigger pair the shape of `mover` meets on its way from `from` to `to`.
    void SweepTriggers(Collider& mover, const btCollisionObject* self, const btTransform& from, const btTransform& to);
    // Lists the broadphase proxies of the bodies and controllers, for NearNonStatic.
    void GatherNonStatic();
    // Whether a static mover's sweep can meet anything: a static shape pairs only with bodies and
    // controllers, so a sweep whose box overlaps none of theirs is skipped.
    bool NearNonStatic(const Collider& mover, const btCollisionObject& self, const btTransform& from,
                       const btTransform& to) const;
    void AddPair(std::vector<Pair>& list, Collider& x, Collider& y);
    void CollectOverlaps();
    void DispatchEnters();
    void WriteBackBodies();
    void RestUnsimulated();
    void RefreshFilters();
    // Lists a collider whose Bullet object is awake (added or moved), for RestUnsimulated and
    // UpdateAwakeAabbs; Unwake takes it off the list.
    void Wake(Collider& c);
    void Unwake(Collider& c);
    // Bullet's pass over the boxes of awake objects, made over the only objects that can be
    // awake (the listed colliders and the bodies) instead of every object, in Bullet's order.
    void UpdateAwakeAabbs();
    // Puts an object's box into the broadphase. A static collider that moves (a spinning blade,
    // a swinging bob) gets the box around its bounding sphere, which its turns do not change, so
    // the broadphase is not updated each step for a turn in place; the narrow phase still
    // decides every overlap.
    void UpdateAabb(btCollisionObject& object);
    // Counts an object put into the broadphase and keeps its trees balanced (BalanceTrees).
    void NoteInserted();
    void BalanceTrees();

    int GroupOf(int layer) const { return static_cast<int>(1u << layer); }
    int MaskOf(int layer) const { return static_cast<int>(settings_.masks[static_cast<size_t>(layer)]); }
    static btTransform BodyPose(const RigidBody& b);

    Runtime& runtime_;
    PhysicsSettings settings_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    // The constraint solver with room made up front for the contacts of a busy moment: its work
    // arrays grow to the exact size a step needs, so each new peak would otherwise allocate.
    struct Solver : btSequentialImpulseConstraintSolver {
        Solver();
    };
    Solver solver_;
    // Bullet's world, with the boxes of moving static colliders taken from their bounding
    // spheres (UpdateAabb), updated for the awake objects only (UpdateAwakeAabbs), and the
    // kinematic state saved for the bodies only.
    struct World : btDiscreteDynamicsWorld {
        World(PhysicsWorld& physicsWorld, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
              btConstraintSolver* solver, btCollisionConfiguration* configuration)
            : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), owner(physicsWorld) {}
        void updateAabbs() override;
        void saveKinematicState(btScalar timeStep) override;
        PhysicsWorld& owner;
    };
    World world_;
    PairFilter filter_;

    std::vector<Collider*> colliders_;
    // What the step reads of every collider to find those that moved, by the collider's index in
    // colliders_: a small entry and the object's line instead of the collider, its object and
    // its transform, so the walk over a long track costs little when most colliders stay put.
    struct Tracked {
        const SceneObject* owner;
        const Transform* transform;  // the owner's, as of the last SceneObject::LayerOrTransformChanges()
        uint32_t version = 0;        // of the transform at the last sync
        int layer = 0;               // of the object at the last sync
        bool own = false;            // has its own Bullet object (not a part of a body's compound)
    };
    std::vector<Tracked> tracked_;
    uint32_t seenChanges_ = 0;  // SceneObject::LayerOrTransformChanges() at the last sync
    // Colliders whose Bullet objects were woken since the last step put them to sleep (entries of
    // colliders that left the world are null).
    std::vector<Collider*> awake_;
    std::vector<btCollisionObject*> updating_;  // UpdateAwakeAabbs' objects
    std::vector<RigidBody*> bodies_;            // by hierarchy depth, parents first
    std::vector<Joint*> joints_;
    std::vector<Collider*> scratch_;
    std::vector<const btBroadphaseProxy*> nonStatic_;  // bodies and controllers (GatherNonStatic)
    std::vector<Collider*> controllers_;               // character controllers with their own objects
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Pair> swept_;
    std::vector<Enter> enters_;
    uint32_t nextSerial_ = 0;
    // Bullet's trees grow into chains when objects arrive in track order, and each insertion,
    // query and sweep then walks the chain. Within one arrival (insertions with no more than
    // STAGECOUNT steps between them) the moving tree is rebuilt top-down whenever the arrival has
    // grown it by an eighth (so the chain an insertion walks stays short and the rebuilds of a
    // level's load add up to n log n), and both trees once the objects that stay put have
    // settled into the fixed tree after an arrival of at least a quarter of the world.
    int insertedSinceRebuild_ = 0;  // of this arrival, since the moving tree was last rebuilt
    int insertedSinceBalance_ = 0;  // of this arrival
    int stepsSinceInsert_ = 0;
};

}  // namespace engine
