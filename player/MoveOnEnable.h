#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// Whenever its object is switched on, moves it from the place it was built at by a world-space
// offset over a set time, then leaves it there. Switched off, it stops where it is; switched on
// again, it starts over from its place. The runner's dragons fly at the boss with it.
class MoveOnEnable : public engine::Component {
public:
    engine::Vector3 offset;                      // world units, added to its place
    float duration = 1;                          // seconds
    engine::Ease ease = engine::Ease::OutQuad;

    ENGINE_FIELDS(MoveOnEnable, offset, duration, ease)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vector3 place;  // local position it was built at
    engine::Tween move;
};
