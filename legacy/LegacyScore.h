#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The older game's run record, shown on its HUD: the coins picked up (the coin label) and how far
// the runner has come from startZ to the finish at finishZ (the progress bar fills and the free
// text counts the whole metres left).
class LegacyScore : public engine::Component {
public:
    engine::Ref<engine::Transform> runner;
    float startZ = 0.0f;   // world z where the run starts
    float finishZ = 0.0f;  // world z of the finish line

    ENGINE_FIELDS(LegacyScore, runner, startZ, finishZ)

    int Coins() const { return coins; }
    void AddCoins(int count);

    void Start() override;
    void Update() override;

private:
    int coins = 0;
    int metresShown = -1;  // the metres left on the free text; -1 before the first frame
};
