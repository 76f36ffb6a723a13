#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "legacy/LegacyScore.h"

// A coin of the older game's track: the runner (tag "Player") picks it up once, it counts on the
// run's score, a coin image flies from it to the HUD's coin panel, and it disappears.
class LegacyCoin : public engine::Component {
public:
    int value = 1;
    engine::Ref<LegacyScore> score;

    ENGINE_FIELDS(LegacyCoin, value, score)

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool taken = false;
};
