#pragma once
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class FinaleController;

namespace engine {
class ParticleSystem;
class RigidBody;
class Transform;
}  // namespace engine

// The brick wall at the end of the finish track. When the tap window closes it moves along the
// track to where the finale's total power sends the boss (minZ at no power, maxZ at full power,
// x and y kept), so the boss always ends its flight in it. When the boss crashes in, the wall
// bursts its effect, shrinks its label away, tells the game it was hit and blows its bricks
// apart: every brick is set free, and those within 2 units of the wall's origin are thrown out.
class Wall : public engine::Component {
public:
    float minZ = 71;                                // local z at total power 0
    float maxZ = 477;                               // local z at total power 1
    engine::Ref<engine::ParticleSystem> wallFx;     // the impact effect
    engine::Ref<engine::ParticleSystem> windLines;  // the wall's wind, switched off when the bricks fly
    std::vector<engine::Ref<engine::RigidBody>>
        bricks;                               // as listed; none listed: every body on the wall and its active children
    engine::Ref<engine::Transform> textWall;  // the label that shrinks away on impact

    ENGINE_FIELDS(Wall, minZ, maxZ, wallFx, windLines, bricks, textWall)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnStopFinale();
    void DetachBricks();

    engine::Ref<FinaleController> finale;  // whose stop notice the wall listens to
};
