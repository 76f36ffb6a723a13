/*
 * Fills the caller's registry with one entry per component class, pairing the C++ type with the
 * string that stands for it in content.
 */
#include "game/GameModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/EndlessLevelsProvider.h"
#include "game/GameC.h"
#include "game/LevelsController.h"
#include "game/SaveLoadSystem.h"
#include "game/SceneLevelsProvider.h"
#include "game/WinCoins.h"

void RegisterGameModule(engine::ComponentRegistry& registry) {
    // The string is independent of the class name: renaming the class leaves content valid,
    // changing the string does not.
    registry.Register<EndlessLevelsProvider>("EndlessLevelsProvider");
    registry.Register<GameC>("GameC");
    registry.Register<LevelsController>("LevelsController");
    registry.Register<SaveLoadSystem>("SaveLoadSystem");
    registry.Register<SceneLevelsProvider>("SceneLevelsProvider");
    registry.Register<WinCoins>("WinCoins");
}
