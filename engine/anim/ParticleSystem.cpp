/*
 * Simulates particles in a preallocated pool whose first count_ slots are the living ones; births
 * append to that range and deaths shrink it. Update passes the frame time to Simulate, which first
 * emits by bursts and rate, then ages and moves the living particles, newborn ones included. Play,
 * Stop and Clear change only flags and counters, on this system and, if asked, on those below it.
 * The pool has to be sized, by OnValidate, Awake or SetMaxParticles, before anything can be
 * emitted.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// Emission per frame is bounded so that a stall or a huge rate cannot stall the frame further.
constexpr float kMaxRateEmissionPerFrame = 10000;

}  // namespace

// Each system draws from its own generator, seeded once from the global one, so its later draws do
// not depend on other systems.
void ParticleSystem::Awake() {
    random_.SetSeed(Random::Global().NextUInt());
    pool_.resize(static_cast<size_t>(std::max(0, maxParticles)));
}

// The pool is made when the system is loaded, so one that first wakes in play (its object
// activated then) allocates nothing; Awake makes it for systems that were not loaded.
void ParticleSystem::OnValidate() {
    // A negative count cast to size_t would become an enormous pool size.
    if (maxParticles < 0) {
        Log::Warning("ParticleSystem: maxParticles cannot be negative; using 0", this);
        maxParticles = 0;
    }
    pool_.resize(static_cast<size_t>(maxParticles));
}

// Living particles fill the front of the pool, so shrinking cuts off the highest slots, not the
// oldest particles. With 800 alive, a new size of 500 leaves 500; count_ must follow or
// Particles() would reach past the pool.
void ParticleSystem::SetMaxParticles(int count) {
    maxParticles = std::max(0, count);
    pool_.resize(static_cast<size_t>(maxParticles));
    count_ = std::min(count_, maxParticles);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

// Clearing the flags matters for the next activation: PlaySelf returns early while both are set.
void ParticleSystem::OnDisable() {
    playing_ = emitting_ = false;
    count_ = 0;
}

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    fn(*this);
    if (withChildren) ForChildren(GetTransform(), fn);
}

// Visits parents before their children. An inactive child is skipped with its whole subtree, while
// an active one without a system is still searched further down.
template <class Fn>
void ParticleSystem::ForChildren(Transform& parent, Fn& fn) {
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        Transform& child = parent.Child(i);
        if (!child.Owner().ActiveInHierarchy()) continue;
        if (auto* system = child.Owner().GetComponent<ParticleSystem>()) fn(*system);
        ForChildren(child, fn);
    }
}

// A one-shot whose cycle has ended but whose particles still live is playing without emitting, so
// it passes this test and starts again.
void ParticleSystem::PlaySelf() {
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
    // Bursts at time 0 go off with the first step; Simulate takes [0, dt).
    onPlay_.Raise();
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

// Particles left alive go on ageing, because Simulate moves them whether or not the system emits.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
        s.playing_ = s.emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.count_ = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.count_ = 0; });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(float deltaTime) {
    const float dt = deltaTime * std::max(0.0f, simulationSpeed);
    if (emitting_ && dt > 0) {
        float from = time_;
        float to = time_ + dt;
        // The floor keeps the loop below finite: with a duration of 0, to would never shrink.
        const float cycle = std::max(duration, 1e-4f);
        float rateTime = dt;
        // Splits the step at cycle ends. With a duration of 5, time_ 4.9 and dt 0.3, a looping
        // system fires the bursts in [4.9, 5) and then those in [0, 0.2). A one-shot stops at 5
        // and emits by rate for the remaining 0.1 seconds only.
        while (to >= cycle) {
            EmitBurstsBetween(from, cycle);
            if (!looping) {
                rateTime -= to - cycle;
                emitting_ = false;
                to = cycle;
                break;
            }
            from = 0;
            to -= cycle;
        }
        // Skipped once a one-shot has ended, since the loop already fired its last interval.
        if (emitting_) EmitBurstsBetween(from, to);
        time_ = to;
        // Fractions carry over between frames: at 10 per second and 0.016 s, each step adds 0.16,
        // so the seventh reaches 1.12, emits one and keeps 0.12.
        emitAccumulator_ += rateOverTime * std::max(0.0f, rateTime);
        float emitCount = std::floor(std::min(emitAccumulator_, kMaxRateEmissionPerFrame));
        emitAccumulator_ -= emitCount;
        // A large backlog is dropped rather than paid off over many frames: 25000 emits 10000 and
        // discards the other 15000.
        if (emitAccumulator_ > kMaxRateEmissionPerFrame) emitAccumulator_ = 0;
        Emit(static_cast<int>(emitCount));
    }
    // Runs even when dt is 0, so the drawn positions of local particles still follow a moving
    // object.
    SimulateParticles(dt);
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

// The interval is half-open, so a burst on the boundary between two steps fires once. A burst time
// at or past the cycle length is not reached.
void ParticleSystem::EmitBurstsBetween(float from, float to) {
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::EmitOne() {
    // With no slots, the search below would return end() and be dereferenced.
    if (pool_.empty()) return;
    Particle* p;
    if (count_ < static_cast<int>(pool_.size())) {
        p = &pool_[static_cast<size_t>(count_++)];
    } else {
        p = &*std::max_element(pool_.begin(), pool_.end(),
                               [](const Particle& a, const Particle& b) { return a.age < b.age; });
    }
    // One random draw per statement, in this order (shape, speed, lifetime, size, colour,
    // rotation), so that a seed gives the same particles whatever the compiler.
    Vector3 position;
    Vector3 direction{0, 0, 1};
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            direction = random_.OnUnitSphere();
            if (shape == ParticleShape::Hemisphere) direction.z = std::abs(direction.z);
            // The cube root spreads points evenly by volume; a draw of 0.125 lands at half the
            // radius, which encloses an eighth of the sphere.
            position = direction * (radius * std::cbrt(random_.Value()));
            break;
        }
        case ParticleShape::Cone: {
            Vector2 disc = random_.InsideUnitCircle();
            // Kept below 90 degrees, where the tangent has no finite value. Tilt grows with
            // distance from the axis: at 45 degrees a particle at the centre flies straight along
            // +z and one at the rim leans the full 45.
            float spread = std::tan(std::clamp(angle, 0.0f, 89.9f) * std::numbers::pi_v<float> / 180.0f);
            position = {disc.x * radius, disc.y * radius, 0};
            direction = Vector3{disc.x * spread, disc.y * spread, 1}.Normalized();
            break;
        }
        case ParticleShape::Box: {
            const float x = random_.Value() - 0.5f;
            const float y = random_.Value() - 0.5f;
            const float z = random_.Value() - 0.5f;
            position = {x * boxSize.x, y * boxSize.y, z * boxSize.z};
            break;
        }
        case ParticleShape::Circle: {
            Vector2 disc = random_.InsideUnitCircle();
            position = {disc.x * radius, disc.y * radius, 0};
            float length = std::sqrt(disc.x * disc.x + disc.y * disc.y);
            // A point at the very centre has no outward direction, so +x stands in and the
            // division by zero is avoided.
            direction = length > 1e-6f ? Vector3{disc.x / length, disc.y / length, 0} : Vector3{1, 0, 0};
            break;
        }
    }
    const float speed = startSpeed.Pick(random_);
    if (simulationSpace == ParticleSpace::World) {
        const Transform& transform = GetTransform();
        p->simulatedPosition = transform.TransformPoint(position);
        p->velocity = transform.TransformDirection(direction) * speed;
    } else {
        p->simulatedPosition = position;
        p->velocity = direction * speed;
    }
    p->age = 0;
    // The minimum keeps age / lifetime from dividing by zero.
    p->lifetime = std::max(1e-4f, startLifetime.Pick(random_));
    p->startSize = startSize.Pick(random_);
    p->startColor = startColor.Pick(random_);
    p->rotation = startRotation.Pick(random_);
    // The drawn values are filled in here too, so a particle from a direct Emit can be drawn
    // before the next Simulate.
    p->size = p->startSize * sizeOverLifetime.Evaluate(0);
    p->color = p->startColor * colorOverLifetime.Evaluate(0);
    p->position = simulationSpace == ParticleSpace::World ? p->simulatedPosition
                                                          : GetTransform().TransformPoint(p->simulatedPosition);
}

void ParticleSystem::SimulateParticles(float dt) {
    if (count_ == 0) return;
    const Transform& transform = GetTransform();
    const bool local = simulationSpace == ParticleSpace::Local;
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Local velocities are in the object's space, so world-down has to be turned into it for
    // particles to fall downwards under a rotated object.
    if (local) gravity = transform.InverseTransformDirection(gravity);
    const Matrix4x4& toWorld = transform.LocalToWorldMatrix();
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle moves into the freed slot, and i stays put so that it is
            // aged in this pass too. Slot order is therefore not age order.
            p = pool_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.simulatedPosition += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.size = p.startSize * sizeOverLifetime.Evaluate(t);
        p.color = p.startColor * colorOverLifetime.Evaluate(t);
        p.position = local ? toWorld.MultiplyPoint3x4(p.simulatedPosition) : p.simulatedPosition;
        ++i;
    }
}

}  // namespace engine
