#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

// Holds a wind effect that starts frozen and whose playback speed is driven from outside:
// SetSpeed(1) keeps it frozen, SetSpeed(2) plays it at normal speed, SetSpeed(3) at double.
class VfxHandler : public engine::Component {
public:
    void SetSpeed(float speed);
    // Stops emitting (child effects included); living particles finish.
    void Stop();

    engine::ParticleSystem* WindFx() const { return windFx.Get(); }

    void Start() override;

private:
    engine::Ref<engine::ParticleSystem> windFx;  // the first particle system on the holder or below
};
