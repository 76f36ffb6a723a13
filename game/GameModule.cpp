#include "game/GameModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/ProgramEnd.h"
#include "engine/storage/PreferenceStore.h"
#include "game/AnalyticsHelper.h"
#include "game/EndlessLevelsProvider.h"
#include "game/GameC.h"
#include "game/LevelGenerator.h"
#include "game/LevelsController.h"
#include "game/SLS.h"
#include "game/SaveLoadSystem.h"
#include "game/SceneLevelsProvider.h"
#include "game/WinCoins.h"
#include "game/routines/CoroutineTemplate.h"

void RegisterGameModule(engine::ComponentRegistry& registry) {
    registry.Register<EndlessLevelsProvider>("EndlessLevelsProvider");
    registry.Register<GameC>("GameC");
    registry.Register<LevelsController>("LevelsController");
    registry.Register<SaveLoadSystem>("SaveLoadSystem");
    registry.Register<SceneLevelsProvider>("SceneLevelsProvider");
    registry.Register<WinCoins>("WinCoins");
}
