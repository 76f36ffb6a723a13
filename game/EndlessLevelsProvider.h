#pragma once
#include <cstdint>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "game/SceneLevelsProvider.h"

// The authored levels of the build list, then a new level for every number past them, built by
// LevelGenerator from the number and `seed`: level n is build index n up to the last authored
// one, and generated level n after it. There is no last level, so the level controller never
// wraps a number round. A generated level is loaded from its scene text beside the main scene,
// as an authored one is from its file, and built afresh at every reload (a restart).
class EndlessLevelsProvider : public SceneLevelsProvider {
public:
    // Every number: the levels never run out.
    int LevelsCount() const override;
    void LoadLevel(int number) override;
    void Reload() override;

    // From now on every load and reload request plays generated level `number`, built afresh.
    void PlayGeneratedLevel(int number) { pinnedLevel = number; }
    // The number of the last authored level; generated levels follow it.
    int AuthoredCount() const { return SceneLevelsProvider::LevelsCount(); }

    std::uint64_t seed = 1;  // of the generated levels; another seed gives other levels
    ENGINE_FIELDS_EXTEND(EndlessLevelsProvider, SceneLevelsProvider, seed)

private:
    engine::Routine GeneratedLoad(int number);

    int generatedLevel = 0;  // the generated level last requested; 0 when it was an authored one
    int pinnedLevel = 0;     // the generated level every request plays; 0: the one asked for
};
