#pragma once
#include <span>
#include <vector>

#include "engine/anim/Particle.h"
#include "engine/anim/ParticleValues.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// CPU particles in a fixed pool of maxParticles. Particles are born on a shape (local +z is
// the shape's axis), by a rate per second and by bursts at set times of each cycle of
// `duration` seconds; a looping system starts a new cycle when one ends. When the pool is full
// a new particle reuses the oldest one. Time runs at `simulationSpeed` times the scaled frame
// time (0 freezes the effect). Deactivating the object stops and clears the system; activating
// it plays it again when playOnAwake is set.
class ParticleSystem : public Component {
public:
    // Designer values (the defaults are those of a new effect).
    float duration = 5;                                    // seconds per cycle
    bool looping = true;                                   // false: one cycle per Play
    ParticleRange startLifetime = 5;                       // seconds
    ParticleRange startSpeed = 5;                          // world units per second, outwards from the shape
    ParticleRange startSize = 1;                           // world units across
    ParticleColor startColor;                              // white
    ParticleRange startRotation = 0;                       // degrees about the view axis
    float gravityModifier = 0;                             // times 9.81 m/s² downwards
    float simulationSpeed = 1;                             // times the scaled frame time
    bool playOnAwake = true;                               // plays whenever the object becomes active
    ParticleSpace simulationSpace = ParticleSpace::Local;  // Local: particles move with the object
    float rateOverTime = 10;                               // particles per second
    std::vector<ParticleBurst> bursts;                     // none
    ParticleShape shape = ParticleShape::Cone;             // where particles are born
    float radius = 1;                                      // world units; Sphere, Hemisphere, Cone and Circle
    float angle = 25;                                      // cone opening, degrees from the axis
    Vector3 boxSize = Vector3::One();                      // world units; Box
    Gradient colorOverLifetime;                            // multiplies the start colour
    Curve sizeOverLifetime = Curve::Constant(0, 1, 1);     // multiplies the start size

    int MaxParticles() const { return maxParticles; }
    // Resizes the pool; living particles beyond the new size are dropped.
    void SetMaxParticles(int count);

    // Starts emitting from the beginning of a cycle (living particles stay). Nothing changes
    // for a system that is already playing and emitting.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes the living particles; emission goes on.
    void Clear(bool withChildren = true);
    // Emits `count` particles now.
    void Emit(int count);

    // From Play until Stop, or for a system that does not loop, until its cycle has ended and
    // its last particle died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || count_ > 0; }
    // Raised each time the system starts playing: by Play (of it or of a parent) or by its
    // activation with playOnAwake. A Play while already playing and emitting raises nothing.
    Event<>& OnPlay() { return onPlay_; }
    int ParticleCount() const { return count_; }
    // Seconds into the current cycle.
    float CycleTime() const { return time_; }
    std::span<const Particle> Particles() const { return {pool_.data(), static_cast<size_t>(count_)}; }

    // Advances the system by `deltaTime` seconds of its own time (before simulationSpeed).
    void Simulate(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnValidate() override;

    ENGINE_FIELDS(ParticleSystem, duration, looping, startLifetime, startSpeed, startSize, startColor, startRotation,
                  gravityModifier, simulationSpeed, maxParticles, playOnAwake, simulationSpace, rateOverTime, bursts,
                  shape, radius, angle, boxSize, colorOverLifetime, sizeOverLifetime)

private:
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    template <class Fn>
    static void ForChildren(Transform& parent, Fn& fn);
    void PlaySelf();
    void EmitBurstsBetween(float from, float to);
    void EmitOne();
    void SimulateParticles(float dt);

    int maxParticles = 1000;  // the pool size; set through SetMaxParticles
    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
    Random random_;
    Event<> onPlay_;
};

}  // namespace engine
