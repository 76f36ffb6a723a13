/*
 * Queues a setup step that hands each runtime it is run for a ContentSceneSource bound to that
 * same runtime.
 */
#include "engine/assets/AssetsModule.h"

#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentSceneSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

void RegisterAssetsModule(ComponentRegistry& /*registry*/) {
    Runtime::AddModuleSetup(
        [](Runtime& runtime) { runtime.Scenes().SetSource(std::make_unique<ContentSceneSource>(runtime)); });
}

}  // namespace engine
