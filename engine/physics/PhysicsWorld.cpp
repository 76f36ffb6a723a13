#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Static: neither a body nor a controller nor carried by one.
bool IsStatic(const btCollisionObject* o) { return o->isStaticObject() && !o->isKinematicObject(); }
bool IsDynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
// Reads back the no-contact-response flag that Attach sets on triggers.
bool IsTrigger(const btCollisionObject* o) { return !o->hasContactResponse(); }

bool LayersMatch(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) &&
           (b->m_collisionFilterGroup & a->m_collisionFilterMask);
}

// A pair that can report a trigger enter: one side is a trigger, one side is not static.
bool TriggerPair(const btCollisionObject* a, const btCollisionObject* b) {
    return (IsTrigger(a) || IsTrigger(b)) && !(IsStatic(a) && IsStatic(b));
}

// Scale read back from a rotated transform carries rounding noise; only a real change counts.
bool ScaleChanged(Vector3 now, Vector3 before) {
    const Vector3 d = now - before;
    return std::abs(d.x) + std::abs(d.y) + std::abs(d.z) >
           1e-4f * (std::abs(before.x) + std::abs(before.y) + std::abs(before.z));
}

// For a compound Bullet puts the child's index in m_triangleIndex. A plain shape comes without
// info and gives -1, which ColliderOf resolves to the body's first part.
int HitChild(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Collects every trigger pair a moving shape meets along its sweep.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;  // the mover's own Bullet object (its body for compound parts)
    const btBroadphaseProxy* selfProxy;
    bool selfTrigger;
    bool selfStatic;
    std::vector<Collider*>* hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self || !LayersMatch(selfProxy, proxy)) return false;
        // Solid pairs are left to the simulation; the sweep looks only for pairs that could report
        // a trigger enter.
        const bool trigger = selfTrigger || IsTrigger(other);
        return trigger && !(selfStatic && IsStatic(other));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override;
};

// Nearest hit of a query, filtered by layer mask and trigger flag, ignoring one object.
struct QueryFilter {
    uint32_t layerMask;
    bool hitTriggers;
    const btCollisionObject* ignore = nullptr;
    bool Accepts(const btBroadphaseProxy* proxy) const {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Only the object's layer is tested against the query's mask; the object's own mask has no
        // say, unlike in LayersMatch.
        return o != ignore && (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) &&
               (hitTriggers || !IsTrigger(o));
    }
};

struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    QueryFilter filter;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        child = HitChild(r.m_localShapeInfo);
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct NearestSweep : btCollisionWorld::ClosestConvexResultCallback {
    NearestSweep(const btVector3& from, const btVector3& to, QueryFilter f, btVector3 dir)
        : ClosestConvexResultCallback(from, to), filter(f), direction(dir.normalized()) {}
    QueryFilter filter;
    btVector3 direction;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the shape moves along or away from (it started touching or inside) does not
        // stop it.
        if (n.normalized().dot(direction) > -1e-3) return m_closestHitFraction;
        child = HitChild(r.m_localShapeInfo);
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override;
};

// Fills the result of a public query. The normal is brought to unit length, and a body that is not
// in the world is left out of the hit, as it takes no part in the simulation.
void FillHit(RaycastHit& hit, Collider* collider, const btVector3& point, const btVector3& normal, float distance) {
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.normalized());
    hit.distance = distance;
    hit.collider = collider;
    hit.rigidbody = collider ? collider->AttachedRigidbody() : nullptr;
    if (hit.rigidbody && !hit.rigidbody->InWorld()) hit.rigidbody = nullptr;
}

}  // namespace

// One collider may be pushed several times during a sweep; CollectOverlaps later removes duplicate
// pairs by key.
btScalar TriggerSweep::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) {
    if (Collider* other = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, HitChild(r.m_localShapeInfo)))
        hits->push_back(other);
    return m_closestHitFraction;  // unchanged, so every object along the way is reported
}

btScalar OverlapCollector::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                           const btCollisionObjectWrapper* w1, int, int index1) {
    // Bullet also creates contact points for shapes that are close but apart; a positive distance
    // is such a gap.
    if (cp.getDistance() > 0) return 0;
    // The probe may arrive as either side, so the other side is taken together with the child
    // index that belongs to it.
    const bool probeFirst = w0->getCollisionObject() == probe;
    Collider* c = PhysicsWorld::ColliderOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                           probeFirst ? index1 : index0);
    // One collider can yield several contact points. The search covers the whole list, so entries
    // the caller already had are not repeated either.
    if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
}

// Decides which pairs Bullet tracks at all. A refused pair gets no contacts, so it can neither
// collide nor show up in CollectOverlaps.
bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!LayersMatch(p0, p1)) return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (IsStatic(a) && IsStatic(b)) return false;
    // Triggers need no dynamic side: a kinematic object entering a static trigger must still be
    // noticed.
    if (IsTrigger(a) || IsTrigger(b)) return true;
    // Without a trigger, contacts matter only when one side can be pushed, so two kinematic
    // objects are refused.
    return IsDynamic(a) || IsDynamic(b);
}

// Reserves the solver's work arrays up front so that ordinary steps do not allocate. These are
// capacities and not limits: 512 contacts make room for 1024 friction rows, and a busier step
// still grows the arrays.
PhysicsWorld::Solver::Solver() {
    constexpr int kContacts = 512;
    constexpr int kBodies = 512;
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(kContacts / 4);
    m_tmpSolverNonContactConstraintPool.reserve(kContacts / 4);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderNonContactConstraintPool.reserve(kContacts / 4);
    m_orderFrictionConstraintPool.reserve(2 * kContacts);
    m_tmpConstraintSizesPool.reserve(kContacts / 4);
}

namespace {
// Bullet's pools of contact manifolds and pair algorithms, made (and written through) up front:
// its default of 4096 each holds 4.4 MB resident. The busiest level holds about 250 manifolds and
// 320 algorithms at once; past a pool, Bullet takes them from the recycling allocator instead.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      settings_(PhysicsSettings::Load(runtime.ContentRoot() / "physics.json", runtime.LayerNames())),
      configuration_(PoolSizes()),
      dispatcher_(&configuration_),
      world_(*this, &dispatcher_, &broadphase_, &solver_, &configuration_) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // Boxes of moving objects are stretched along their last move, so objects that move steadily
    // (tweened obstacles) are re-inserted into the broadphase far less often.
    broadphase_.m_prediction = 1;
    world_.setForceUpdateAllAabbs(false);
    world_.setGravity(ToBt(settings_.gravity));
    // Room for the overlaps of a busy moment (a crash among many pieces), so play never grows it.
    previous_.reserve(4096);
    current_.reserve(4096);
    swept_.reserve(64);
    enters_.reserve(1024);
}

// Joints go first because their constraints refer to bodies. Colliders go before bodies, so that
// RemoveBody finds no parts or riders left to attach again as static colliders.
PhysicsWorld::~PhysicsWorld() {
    while (!joints_.empty()) RemoveJoint(*joints_.back());
    while (!colliders_.empty()) RemoveCollider(*colliders_.back());
    while (!bodies_.empty()) RemoveBody(*bodies_.back());
}

// ---- settings ---------------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vector3 gravity) {
    settings_.gravity = gravity;
    world_.setGravity(ToBt(gravity));
    // Bullet's setGravity reaches only active bodies, so the properties are applied again to all
    // of them, sleeping ones included.
    for (RigidBody* b : bodies_) b->ApplyMassProperties();
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // Layers out of range are ignored, because the settings use them unchecked as index and shift.
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return;
    settings_.SetLayersCollide(a, b, collide);
    // Bullet keeps group and mask with each added object, so a changed matrix has no effect until
    // the objects are added again.
    RefreshFilters();
}

// Re-adds every object so its layer group and mask (and its pairs) are current.
void PhysicsWorld::RefreshFilters() {
    for (Collider* c : colliders_) {
        // Parts of a body have no object of their own; they are covered by their body below.
        if (!c->object_) continue;
        world_.removeCollisionObject(c->object_.get());
        world_.addCollisionObject(c->object_.get(), GroupOf(c->layer_), MaskOf(c->layer_));
    }
    for (RigidBody* b : bodies_) {
        RemoveBodyFromBullet(*b);
        AddBodyToBullet(*b);
    }
}

// ---- colliders --------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const RigidBody*>(object->getUserPointer());
    if (body->parts_.empty()) return nullptr;
    const size_t i =
        childIndex >= 0 && static_cast<size_t>(childIndex) < body->parts_.size() ? static_cast<size_t>(childIndex) : 0;
    return body->parts_[i];
}

// Scale is left out because a rigid pose cannot hold it; it goes into the shapes through
// CreateShape instead.
btTransform PhysicsWorld::BodyPose(const RigidBody& b) {
    const Transform& t = b.GetTransform();
    return ToBt(t.Position(), t.Rotation());
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    const std::string problem = c.SizeProblem();
    if (!problem.empty()) {
        Log::Error(std::string(c.TypeName()) + ": " + problem + "; the collider stays out of the physics world", &c);
        return;
    }
    c.world_ = this;
    c.serial_ = ++nextSerial_;
    c.index_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(&c);
    tracked_.push_back({&c.Owner(), &c.GetTransform()});
    Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    Detach(c);
    const auto i = static_cast<size_t>(c.index_);
    colliders_[i] = colliders_.back();
    colliders_[i]->index_ = static_cast<int32_t>(i);
    colliders_.pop_back();
    tracked_[i] = tracked_.back();
    tracked_.pop_back();
    c.index_ = -1;
    c.world_ = nullptr;
}

// Makes shape and object anew but keeps the serial, so an overlap that lasts through the rebuild
// is not reported as a new one.
void PhysicsWorld::RebuildCollider(Collider& c) {
    if (c.world_ != this) return;
    Detach(c);
    if (!c.SizeProblem().empty()) {
        Log::Error(std::string(c.TypeName()) + ": " + c.SizeProblem() + "; the collider leaves the physics world", &c);
        // This detaches a second time, which finds no object, body or shape left and does nothing.
        RemoveCollider(c);
        return;
    }
    Attach(c);
}

void PhysicsWorld::Attach(Collider& c) {
    const Transform& t = c.GetTransform();
    c.scale_ = t.LossyScale();
    c.shape_ = c.CreateShape(c.scale_);
    c.shape_->getBoundingSphere(c.sphereCenter_, c.sphereRadius_);
    c.moved_ = false;
    c.layer_ = c.Owner().Layer();
    tracked_[static_cast<size_t>(c.index_)] = {&c.Owner(), &t, t.Version(), c.layer_, false};
    c.lastPose_ = c.ShapePose();

    RigidBody* body = c.controller_ ? nullptr : c.Owner().GetComponentInParent<RigidBody>();
    if (body && body->world_ != this) body = nullptr;
    if (body) {
        c.body_ = body;
        c.localToBody_ = BodyPose(*body).inverse() * c.lastPose_;
        if (!c.isTrigger) {
            body->parts_.push_back(&c);
            RebuildCompound(*body);
            return;
        }
        body->riders_.push_back(&c);
    }
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setWorldTransform(c.lastPose_);
    o.setUserPointer(&c);
    o.setUserIndex(kColliderObject);
    int flags = (body || c.controller_) ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.controller_) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
    o.setCollisionFlags(flags);
    // Awake for the next step, so its pairs are found; it sleeps again when it stays put.
    o.forceActivationState(ACTIVE_TAG);
    Wake(c);
    world_.addCollisionObject(&o, GroupOf(c.layer_), MaskOf(c.layer_));
    tracked_[static_cast<size_t>(c.index_)].own = true;
    if (c.controller_) controllers_.push_back(&c);
    NoteInserted();
}

void PhysicsWorld::Detach(Collider& c) {
    if (c.object_) {
        Unwake(c);
        tracked_[static_cast<size_t>(c.index_)].own = false;
        if (c.controller_) controllers_.erase(std::find(controllers_.begin(), controllers_.end(), &c));
        world_.removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    if (RigidBody* body = c.body_) {
        c.body_ = nullptr;
        auto part = std::find(body->parts_.begin(), body->parts_.end(), &c);
        if (part != body->parts_.end()) {
            body->parts_.erase(part);
            RebuildCompound(*body);
        } else {
            body->riders_.erase(std::remove(body->riders_.begin(), body->riders_.end(), &c), body->riders_.end());
        }
    }
    c.shape_.reset();
}

// ---- bodies -----------------------------------------------------------------------------

void PhysicsWorld::AddBodyToBullet(RigidBody& b) {
    const int group = b.parts_.empty() ? 0 : GroupOf(b.layer_);
    const int mask = b.parts_.empty() ? 0 : MaskOf(b.layer_);
    world_.addRigidBody(b.body_.get(), group, mask);
    NoteInserted();
}

void PhysicsWorld::RemoveBodyFromBullet(RigidBody& b) { world_.removeRigidBody(b.body_.get()); }

void PhysicsWorld::RebuildCompound(RigidBody& b) {
    const bool inBullet = b.body_->getBroadphaseHandle() != nullptr;
    if (inBullet) RemoveBodyFromBullet(b);
    btCompoundShape& compound = *b.compound_;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    btScalar smallest = BT_LARGE_FLOAT;
    for (Collider* part : b.parts_) {
        compound.addChildShape(part->localToBody_, part->shape_.get());
        btVector3 lo, hi;
        part->shape_->getAabb(btTransform::getIdentity(), lo, hi);
        smallest = std::min({smallest, hi.x() - lo.x(), hi.y() - lo.y(), hi.z() - lo.z()});
    }
    // A single collider centred on its body is the body's shape itself, without a compound.
    btCollisionShape* shape = &compound;
    if (b.parts_.empty())
        shape = b.empty_.get();
    else if (b.parts_.size() == 1 && b.parts_[0]->localToBody_.getOrigin().length2() < 1e-12 &&
             b.parts_[0]->localToBody_.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6)
        shape = b.parts_[0]->shape_.get();
    b.body_->setCollisionShape(shape);
    // Fast, small parts are swept through the step so they do not tunnel through the ground.
    if (!b.parts_.empty()) {
        b.body_->setCcdMotionThreshold(static_cast<btScalar>(smallest * 0.5));
        b.body_->setCcdSweptSphereRadius(static_cast<btScalar>(smallest * 0.4));
    }
    b.ApplyMassProperties();
    if (inBullet) AddBodyToBullet(b);
}

void PhysicsWorld::AddBody(RigidBody& b) {
    if (b.world_) return;
    b.world_ = this;
    // The depth is the number of ancestors: 0 for a root object, 2 for a grandchild. It is counted
    // once here and keeps bodies_ sorted.
    int depth = 0;
    for (const Transform* t = b.GetTransform().Parent(); t; t = t->Parent()) ++depth;
    b.depth_ = depth;
    b.layer_ = b.Owner().Layer();
    const btTransform pose = BodyPose(b);
    b.body_->setWorldTransform(pose);
    // Both transforms get the same pose, so no velocity is derived from the jump to the starting
    // place.
    b.body_->setInterpolationWorldTransform(pose);
    b.lastVersion_ = b.GetTransform().Version();
    // Inserting after the bodies of equal or smaller depth keeps parents ahead of their
    // descendants, the order WriteBackBodies needs.
    auto at = std::upper_bound(bodies_.begin(), bodies_.end(), depth,
                               [](int d, const RigidBody* other) { return d < other->depth_; });
    bodies_.insert(at, &b);
    b.ApplyMassProperties();
    AddBodyToBullet(b);
    // Colliders already in the world whose nearest body this is now join it. The body has room
    // for all colliders below it, inactive ones too, so those activated in play join it without
    // allocating.
    scratch_.clear();
    b.Owner().GetComponentsInChildren<Collider>(scratch_, true);
    b.parts_.reserve(scratch_.size());
    b.riders_.reserve(scratch_.size());
    for (Collider* c : scratch_) {
        // Colliders outside the world, those of controllers and those with a nearer body stay as
        // they are. The others are detached and attached again, and Attach accepts this body
        // because world_ was set above.
        if (c->world_ != this || c->controller_ || c->Owner().GetComponentInParent<RigidBody>() != &b) continue;
        Detach(*c);
        Attach(*c);
    }
    scratch_.clear();
    // Comes after the last use of scratch_, because connecting a joint syncs transforms and the
    // sweeps in there overwrite that list.
    ReconnectJointsOf(b);
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    if (b.world_ != this) return;
    // Constraints refer to the Bullet body, so they must go before it leaves the world.
    DisconnectJointsOf(b);
    RemoveBodyFromBullet(b);
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &b));
    // Cleared before the colliders are attached again, or Attach would find this body and join
    // them to it once more.
    b.world_ = nullptr;
    // Its colliders stay in the world as static colliders (or join a body further up).
    scratch_.assign(b.parts_.begin(), b.parts_.end());
    // Works on a copy of both lists, since Detach erases from the originals.
    scratch_.insert(scratch_.end(), b.riders_.begin(), b.riders_.end());
    for (Collider* c : scratch_) Detach(*c);
    for (Collider* c : scratch_) Attach(*c);
    scratch_.clear();
}

void PhysicsWorld::ChangeBodyKind(RigidBody& b) {
    RemoveBodyFromBullet(b);
    // A pose set by game code since the last sync is taken over now; otherwise Bullet's own pose
    // stands.
    if (b.GetTransform().Version() != b.lastVersion_) {
        b.body_->setWorldTransform(BodyPose(b));
        b.lastVersion_ = b.GetTransform().Version();
    }
    // Equal transforms, zero velocities and no leftover forces let the body start at rest in its
    // new kind.
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    b.body_->setLinearVelocity(btVector3(0, 0, 0));
    b.body_->setAngularVelocity(btVector3(0, 0, 0));
    b.body_->clearForces();
    b.ApplyMassProperties();
    AddBodyToBullet(b);
}

// ---- joints -----------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& j) {
    if (j.world_) return;
    j.world_ = this;
    joints_.push_back(&j);
    // The joint may stay unconnected while a body is out of the world. It is listed all the same,
    // so that ReconnectJointsOf can find it when the body arrives.
    Connect(j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j.world_ != this) return;
    Disconnect(j);
    joints_.erase(std::find(joints_.begin(), joints_.end(), &j));
    j.world_ = nullptr;
}

void PhysicsWorld::Connect(Joint& j) {
    // Starting from a clean state makes repeated calls harmless and lets SetConnectedBody use this
    // to switch bodies.
    Disconnect(j);
    RigidBody* own = j.GetComponent<RigidBody>();
    if (!own) {
        Log::Error(std::string(j.TypeName()) + " needs a RigidBody on its own object", &j);
        return;
    }
    RigidBody* connected = j.connectedBody.Get();
    // Not an error: the joint waits for both bodies. A joint to its own body is never made.
    if (own->world_ != this || (connected && connected->world_ != this) || connected == own) return;
    // The constraint's frames are taken from the Bullet poses, so moves by game code must arrive
    // there first.
    SyncTransforms();
    j.constraint_ = j.CreateConstraint(*own->body_, connected ? connected->body_.get() : nullptr);
    // The flag turns off collisions between the two linked bodies, which often overlap at the
    // joint.
    world_.addConstraint(j.constraint_.get(), true);
    // Recorded separately because connectedBody may already name another body by the time the
    // constraint is removed.
    j.ownLive_ = own;
    j.connectedLive_ = connected;
    // A sleeping body would not react to its new constraint.
    own->body_->activate(true);
    if (connected) connected->body_->activate(true);
}

void PhysicsWorld::Disconnect(Joint& j) {
    if (!j.constraint_) return;
    // Bullet must drop its pointer before the constraint is destroyed.
    world_.removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.ownLive_ = nullptr;
    j.connectedLive_ = nullptr;
}

void PhysicsWorld::ReconnectJointsOf(const RigidBody& b) {
    // Joints that already have a constraint are skipped, as connecting again would take new rest
    // poses from wherever the bodies are now.
    for (Joint* j : joints_)
        if (!j->constraint_ && (j->GetComponent<RigidBody>() == &b || j->connectedBody.Get() == &b)) Connect(*j);
}

// Goes by the bodies the constraint was made with, not by what the joint names now. The joints
// stay listed and can connect again later.
void PhysicsWorld::DisconnectJointsOf(const RigidBody& b) {
    for (Joint* j : joints_)
        if (j->ownLive_ == &b || j->connectedLive_ == &b) Disconnect(*j);
}

// ---- broadphase boxes -------------------------------------------------------------------

// Bullet's own walks every object of the world; only bodies can be kinematic.
void PhysicsWorld::World::saveKinematicState(btScalar timeStep) {
    for (RigidBody* b : owner.bodies_) {
        btRigidBody& body = *b->body_;
        if (body.getBroadphaseHandle() && body.getActivationState() != ISLAND_SLEEPING && body.isKinematicObject())
            body.saveKinematicState(timeStep);
    }
}

void PhysicsWorld::World::updateAabbs() {
    if (!m_forceUpdateAllAabbs) {
        owner.UpdateAwakeAabbs();
        return;
    }
    for (int i = 0; i < m_collisionObjects.size(); ++i) owner.UpdateAabb(*m_collisionObjects[i]);
}

void PhysicsWorld::Wake(Collider& c) {
    if (c.awakeIndex_ >= 0) return;
    c.awakeIndex_ = static_cast<int32_t>(awake_.size());
    awake_.push_back(&c);
}

void PhysicsWorld::Unwake(Collider& c) {
    if (c.awakeIndex_ < 0) return;
    awake_[static_cast<size_t>(c.awakeIndex_)] = nullptr;
    c.awakeIndex_ = -1;
}

// Only this world's code wakes a collider's object (Bullet wakes none that is static or
// kinematic), and it lists every one it wakes; bodies wake in the simulation, so all are looked at.
void PhysicsWorld::UpdateAwakeAabbs() {
    updating_.clear();
    for (Collider* c : awake_)
        if (c && c->object_ && c->object_->isActive()) updating_.push_back(c->object_.get());
    for (RigidBody* b : bodies_)
        if (b->body_->getBroadphaseHandle() && b->body_->isActive()) updating_.push_back(b->body_.get());
    // In the order of Bullet's own list, so the broadphase sees the same moves in the same order.
    std::sort(updating_.begin(), updating_.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
        return x->getWorldArrayIndex() < y->getWorldArrayIndex();
    });
    for (btCollisionObject* o : updating_) UpdateAabb(*o);
}

void PhysicsWorld::UpdateAabb(btCollisionObject& o) {
    const Collider* c =
        o.getUserIndex() == kColliderObject ? static_cast<const Collider*>(o.getUserPointer()) : nullptr;
    if (!c || !c->moved_ || !IsStatic(&o) || !o.getBroadphaseHandle()) {
        world_.updateSingleAabb(&o);
        return;
    }
    // As Bullet's own box, widened by the distance at which contacts break.
    const btScalar reach = c->sphereRadius_ + gContactBreakingThreshold;
    const btVector3 centre = o.getWorldTransform()(c->sphereCenter_), pad(reach, reach, reach);
    broadphase_.setAabb(o.getBroadphaseHandle(), centre - pad, centre + pad, &dispatcher_);
}

// ---- broadphase balance ----------------------------------------------------------------

namespace {
// Fewer arrivals than this never trigger a rebuild (a pool taking a copy back, a few pieces).
constexpr int kRebuildMinimum = 64;
// Groups this small are finished bottom up, which costs the cube of their size.
constexpr int kBottomUpLeaves = 8;
}  // namespace

void PhysicsWorld::NoteInserted() {
    ++insertedSinceBalance_;
    stepsSinceInsert_ = 0;
    btDbvt& moving = broadphase_.m_sets[0];
    if (++insertedSinceRebuild_ >= kRebuildMinimum && 8 * insertedSinceRebuild_ >= moving.m_leaves) {
        moving.optimizeTopDown(kBottomUpLeaves);
        insertedSinceRebuild_ = 0;
    }
}

// Objects that did not move for btDbvtBroadphase::STAGECOUNT steps have moved from the moving
// tree to the fixed one (one insertion each, in arrival order): once they have, after an arrival
// of at least a quarter of the world, both trees are rebuilt.
void PhysicsWorld::BalanceTrees() {
    if (insertedSinceBalance_ == 0 || ++stepsSinceInsert_ <= btDbvtBroadphase::STAGECOUNT) return;
    const int leaves = broadphase_.m_sets[0].m_leaves + broadphase_.m_sets[1].m_leaves;
    if (insertedSinceBalance_ >= kRebuildMinimum && 4 * insertedSinceBalance_ >= leaves) {
        broadphase_.m_sets[0].optimizeTopDown(kBottomUpLeaves);
        broadphase_.m_sets[1].optimizeTopDown(kBottomUpLeaves);
    }
    insertedSinceRebuild_ = 0;
    insertedSinceBalance_ = 0;
}

// ---- the step ---------------------------------------------------------------------------

// Only bodies, the triggers they carry and controllers are not static (see Attach), so these
// lists are walked instead of every object of the world.
void PhysicsWorld::GatherNonStatic() {
    nonStatic_.clear();
    auto gather = [&](const btCollisionObject* o) {
        if (o && !IsStatic(o) && o->getBroadphaseHandle()) nonStatic_.push_back(o->getBroadphaseHandle());
    };
    for (const RigidBody* b : bodies_) {
        gather(b->body_.get());
        for (const Collider* rider : b->riders_) gather(rider->object_.get());
    }
    for (const Collider* c : controllers_) gather(c->object_.get());
}

namespace {
// How far ahead of the entry at work the walk fetches an object, its transform, and the parent.
constexpr size_t kObjectAhead = 24;
constexpr size_t kTransformAhead = 16;
constexpr size_t kParentAhead = 8;
// Asks for the cache line holding bytes 64 to 127 of an object: its layer and its transform.
inline void Prefetch(const SceneObject* o) { __builtin_prefetch(reinterpret_cast<const char*>(o) + 64); }
}  // namespace

void PhysicsWorld::SyncTransforms() {
    // Gathered when the first static trigger moves, and again after a rebuild replaced a proxy.
    bool gathered = false;
    // The layers and transforms kept in the entries are looked up again only after some object's
    // layer or transform changed: otherwise the walk reads the entry and the transforms alone.
    const bool recheck = SceneObject::LayerOrTransformChanges() != seenChanges_;
    seenChanges_ = SceneObject::LayerOrTransformChanges();
    const size_t count = colliders_.size();
    for (size_t i = 0; i < count; ++i) {
        // The walk is a chain of misses on a long track (entry, object, transform, its parent):
        // each link is fetched some entries ahead of its use, once the link before it has arrived.
        if (recheck) {
            if (i + kObjectAhead < count) Prefetch(tracked_[i + kObjectAhead].owner);
            if (i + kTransformAhead < count) tracked_[i + kTransformAhead].owner->GetTransform().Prefetch();
        } else {
            if (i + kTransformAhead < count) tracked_[i + kTransformAhead].transform->Prefetch();
            if (i + kParentAhead < count)
                if (const Transform* parent = tracked_[i + kParentAhead].transform->Parent()) parent->Prefetch();
        }
        Tracked& tracked = tracked_[i];
        if (recheck) tracked.transform = &tracked.owner->GetTransform();
        if (!tracked.own) continue;  // part of a body compound: moves with its body
        const Transform& t = *tracked.transform;
        const int layer = recheck ? tracked.owner->Layer() : tracked.layer;
        const uint32_t version = t.Version();
        if (version == tracked.version && layer == tracked.layer) continue;
        Collider& c = *colliders_[i];
        if (layer != c.layer_ || ScaleChanged(t.LossyScale(), c.scale_)) {
            RebuildCollider(c);
            gathered = false;
            continue;
        }
        tracked.version = version;
        const btTransform pose = c.ShapePose();
        btCollisionObject& o = *c.object_;
        // Static colliders that are not triggers cannot start a trigger pair by moving; triggers
        // carried by a dynamic body move with the simulation, unswept like the body.
        const bool carriedByDynamic = c.body_ && !c.body_->isKinematic;
        if ((c.isTrigger || !IsStatic(&o)) && !carriedByDynamic) {
            if (IsStatic(&o) && !gathered) {
                GatherNonStatic();
                gathered = true;
            }
            if (!IsStatic(&o) || NearNonStatic(c, o, c.lastPose_, pose)) SweepTriggers(c, &o, c.lastPose_, pose);
        }
        o.setWorldTransform(pose);
        o.setInterpolationWorldTransform(pose);
        o.forceActivationState(ACTIVE_TAG);
        Wake(c);
        c.moved_ = true;
        UpdateAabb(o);
        c.lastPose_ = pose;
    }
    for (RigidBody* b : bodies_) {
        const Transform& t = b->GetTransform();
        if (b->Owner().Layer() != b->layer_) {
            b->layer_ = b->Owner().Layer();
            RemoveBodyFromBullet(*b);
            AddBodyToBullet(*b);
        }
        if (t.Version() == b->lastVersion_) continue;
        b->lastVersion_ = t.Version();
        btRigidBody& body = *b->body_;
        const btTransform pose = BodyPose(*b);
        if (b->isKinematic) {
            for (Collider* part : b->parts_)
                SweepTriggers(*part, &body, body.getWorldTransform() * part->localToBody_, pose * part->localToBody_);
            body.setWorldTransform(pose);  // the step derives the kinematic velocity from the move
            body.forceActivationState(ACTIVE_TAG);
        } else {
            // Game code placed a dynamic body: it continues from there.
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
        world_.updateSingleAabb(&body);
    }
}

bool PhysicsWorld::NearNonStatic(const Collider& mover, const btCollisionObject& self, const btTransform& from,
                                 const btTransform& to) const {
    const btBroadphaseProxy* proxy = self.getBroadphaseHandle();
    if (!proxy) return false;
    // Whatever its turn, the shape stays within its bounding sphere, whose centre moves from one
    // pose to the other: the box around that path holds everything the sweep can touch.
    const btScalar radius = mover.sphereRadius_;
    const btVector3 a = from(mover.sphereCenter_), b = to(mover.sphereCenter_), pad(radius, radius, radius);
    btVector3 low = a, high = a;
    low.setMin(b);
    high.setMax(b);
    low -= pad;
    high += pad;
    for (const btBroadphaseProxy* other : nonStatic_)
        if (LayersMatch(proxy, other) && TestAabbAgainstAabb2(low, high, other->m_aabbMin, other->m_aabbMax))
            return true;
    return false;
}

// Finds triggers passed on the way, which the contacts at the end of a step would miss when an
// object moves right through one.
void PhysicsWorld::SweepTriggers(Collider& mover, const btCollisionObject* self, const btTransform& from,
                                 const btTransform& to) {
    // Moves shorter than 1e-6 units without a turn are not swept; a turn in place still is.
    if ((from.getOrigin() - to.getOrigin()).length2() < 1e-12 && from.getRotation() == to.getRotation()) return;
    const btBroadphaseProxy* proxy = self->getBroadphaseHandle();
    if (!proxy) return;
    scratch_.clear();
    TriggerSweep sweep;
    sweep.self = self;
    sweep.selfProxy = proxy;
    sweep.selfTrigger = IsTrigger(self) || mover.isTrigger;
    sweep.selfStatic = IsStatic(self);
    sweep.hits = &scratch_;
    world_.convexSweepTest(mover.shape_.get(), from, to, sweep);
    // The pairs wait in swept_ for the next CollectOverlaps, so moves that were synced by a query
    // between steps are reported too.
    for (Collider* other : scratch_) AddPair(swept_, mover, *other);
    scratch_.clear();
}

// Gives a pair the same key whichever side comes first: serials 7 and 3 make 3 in the upper 32
// bits and 7 in the lower. A collider paired with itself is dropped.
void PhysicsWorld::AddPair(std::vector<Pair>& list, Collider& x, Collider& y) {
    if (&x == &y) return;
    Collider* a = x.serial_ < y.serial_ ? &x : &y;
    Collider* b = a == &x ? &y : &x;
    list.push_back({(static_cast<uint64_t>(a->serial_) << 32) | b->serial_, a, b});
}

void PhysicsWorld::CollectOverlaps() {
    current_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!TriggerPair(a, b)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() > 0) continue;
            Collider* ca = ColliderOf(a, point.m_index0);
            Collider* cb = ColliderOf(b, point.m_index1);
            if (ca && cb && ca->world_ && cb->world_) AddPair(current_, *ca, *cb);
            break;
        }
    }
    for (const Pair& p : swept_)
        if (p.a->world_ && p.b->world_) current_.push_back(p);
    swept_.clear();
    std::sort(current_.begin(), current_.end());
    current_.erase(
        std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
        current_.end());
    // Pairs in the new list and not in the old one started to overlap.
    enters_.clear();
    auto old = previous_.begin();
    for (const Pair& p : current_) {
        while (old != previous_.end() && old->key < p.key) ++old;
        if (old == previous_.end() || old->key != p.key) enters_.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b)});
    }
    std::swap(previous_, current_);
}

void PhysicsWorld::WriteBackBodies() {
    // Parents come before children in bodies_. Writing a parent carries its children along, and a
    // child body's own write then puts it at its simulated pose.
    for (RigidBody* b : bodies_) {
        // Kinematic bodies are led by their transforms, and a sleeping body has not moved.
        if (b->isKinematic || !b->body_->isActive()) continue;
        const btTransform& pose = b->body_->getWorldTransform();
        b->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    // Recorded after every write, as a parent's write moves its children.
    for (RigidBody* b : bodies_)
        if (!b->isKinematic) b->lastVersion_ = b->GetTransform().Version();
}

namespace {
void Deliver(SceneObject& object, Collider& other) {
    // The count is read again on each pass, as a handler may add or remove components.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (c.IsDestroyPending()) continue;
        // One failing handler is logged and does not keep the others from being told.
        try {
            c.OnTriggerEnter(other);
        } catch (const std::exception& e) {
            Log::Error(std::string("OnTriggerEnter failed: ") + e.what(), &c);
        } catch (...) {
            Log::Error("OnTriggerEnter failed with an unknown exception", &c);
        }
    }
}
}  // namespace

void PhysicsWorld::DispatchEnters() {
    for (size_t i = 0; i < enters_.size(); ++i) {
        Collider* a = enters_[i].a.Get();
        Collider* b = enters_[i].b.Get();
        // A collider taken out of the world by an earlier notification reports no more pairs.
        if (!a || !b || !a->world_ || !b->world_) continue;
        Deliver(a->Owner(), *b);
        // Looked up again because the first delivery may have destroyed either collider. Leaving
        // the world is not tested this time: the second side still hears of the overlap if the
        // first handler merely disabled a collider.
        a = enters_[i].a.Get();
        b = enters_[i].b.Get();
        if (a && b) Deliver(b->Owner(), *a);
    }
    enters_.clear();
}

// Objects that are not simulated sleep between their moves: Bullet then skips the pairs of two
// sleeping objects, whose contacts (and so their overlap) stay as they were.
void PhysicsWorld::RestUnsimulated() {
    for (Collider* c : awake_) {
        if (!c) continue;
        c->awakeIndex_ = -1;
        if (c->object_ && c->object_->getActivationState() != ISLAND_SLEEPING)
            c->object_->forceActivationState(ISLAND_SLEEPING);
    }
    awake_.clear();
    for (RigidBody* b : bodies_) {
        btRigidBody& body = *b->body_;
        if (!b->isKinematic || body.getActivationState() == ISLAND_SLEEPING) continue;
        body.forceActivationState(ISLAND_SLEEPING);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::PhysicsStep(float fixedDeltaTime) {
    SyncTransforms();
    world_.stepSimulation(fixedDeltaTime, 0);
    BalanceTrees();
    RestUnsimulated();
    WriteBackBodies();
    CollectOverlaps();
    DispatchEnters();
}

// ---- queries ----------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                           bool hitTriggers) {
    const Vector3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (dir == Vector3::Zero() || !(maxDistance > 0)) return false;
    SyncTransforms();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    NearestRay ray(from, to, QueryFilter{layerMask, hitTriggers});
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    // The fraction is relative to the whole ray: 0.25 of a maxDistance of 20 is 5 units. On a
    // miss, hit is left untouched.
    FillHit(hit, ColliderOf(ray.m_collisionObject, ray.child), ray.m_hitPointWorld, ray.m_hitNormalWorld,
            static_cast<float>(ray.m_closestHitFraction) * maxDistance);
    return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, RaycastHit& hit,
                              uint32_t layerMask, bool hitTriggers) {
    const Vector3 dir = direction.Normalized();
    if (dir == Vector3::Zero() || !(maxDistance > 0) || !(radius > 0)) return false;
    SyncTransforms();
    btSphereShape sphere(radius);
    const btTransform from = ToBt(origin, Quaternion::Identity());
    const btTransform to = ToBt(origin + dir * maxDistance, Quaternion::Identity());
    // Surfaces the sphere already touches and does not move into are passed over by NearestSweep.
    NearestSweep sweep(from.getOrigin(), to.getOrigin(), QueryFilter{layerMask, hitTriggers}, ToBt(dir));
    world_.convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.hasHit()) return false;
    // The distance is how far the centre travels, not how far the contact point is: a sphere of
    // radius 0.5 dropped from 3 units above a floor reports 2.5.
    FillHit(hit, ColliderOf(sweep.m_hitCollisionObject, sweep.child), sweep.m_hitPointWorld, sweep.m_hitNormalWorld,
            static_cast<float>(sweep.m_closestHitFraction) * maxDistance);
    return true;
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                                 bool hitTriggers) {
    if (!(radius > 0)) return;
    SyncTransforms();
    btSphereShape sphere(radius);
    // The probe is never added to the world, so other queries and the simulation do not see it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quaternion::Identity()));
    OverlapCollector collector;
    collector.filter = QueryFilter{layerMask, hitTriggers};
    collector.probe = &probe;
    collector.out = &out;
    world_.contactTest(&probe, collector);
}

// Does not sync transforms itself, so it tests against the poses of the last sync or step. It
// returns false, as for a free path, while the controller has no object in the broadphase.
bool PhysicsWorld::SweepController(const CharacterController& cc, Vector3 from, Vector3 to, SweepHit& hit) {
    const btCollisionObject* self = cc.object_.get();
    if (!self || !self->getBroadphaseHandle()) return false;
    const Vector3 delta = to - from;
    // Uses the layers that the controller's own layer collides with, skips triggers and leaves out
    // the controller itself, which the sweep would otherwise start inside.
    QueryFilter filter{settings_.masks[static_cast<size_t>(cc.layer_)], false, self};
    const btTransform a = ToBt(from, Quaternion::Identity()), b = ToBt(to, Quaternion::Identity());
    NearestSweep sweep(a.getOrigin(), b.getOrigin(), filter, ToBt(delta));
    world_.convexSweepTest(cc.shape_.get(), a, b, sweep);
    if (!sweep.hasHit()) return false;
    // A share of the way from start to end: 0.25 on a move of 4 units means contact after 1 unit.
    hit.fraction = static_cast<float>(sweep.m_closestHitFraction);
    hit.normal = FromBt(sweep.m_hitNormalWorld.normalized());
    hit.point = FromBt(sweep.m_hitPointWorld);
    return true;
}

// The ray counterpart of SweepController, with the same filter and the same lack of a sync; the
// fraction again refers to the path from start to end.
bool PhysicsWorld::RaycastController(const CharacterController& cc, Vector3 from, Vector3 to, SweepHit& hit) {
    const btCollisionObject* self = cc.object_.get();
    if (!self || !self->getBroadphaseHandle()) return false;
    QueryFilter filter{settings_.masks[static_cast<size_t>(cc.layer_)], false, self};
    const btVector3 a = ToBt(from), b = ToBt(to);
    NearestRay ray(a, b, filter);
    // Selects Bullet's GJK cast for convex shapes in place of the default test, which is faster
    // but approximate.
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_.rayTest(a, b, ray);
    if (!ray.hasHit()) return false;
    hit.fraction = static_cast<float>(ray.m_closestHitFraction);
    hit.normal = FromBt(ray.m_hitNormalWorld.normalized());
    hit.point = FromBt(ray.m_hitPointWorld);
    return true;
}

}  // namespace engine
