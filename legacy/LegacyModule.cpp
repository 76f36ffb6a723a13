/*
 * Ties each component type to the string that content uses for it. A new type needs its own line
 * here before content can name it, and a changed string no longer matches content holding the old
 * one.
 */
#include "legacy/LegacyModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "legacy/GameManager.h"
#include "legacy/LegacyCoin.h"
#include "legacy/LegacyScore.h"
#include "legacy/PlayerAttack.h"
#include "legacy/PlayerMovementOld.h"
#include "legacy/Spliter.h"
#include "legacy/UiHandler.h"

void RegisterLegacyModule(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<LegacyCoin>("LegacyCoin");
    registry.Register<LegacyScore>("LegacyScore");
    registry.Register<PlayerAttack>("PlayerAttack");
    registry.Register<PlayerMovementOld>("PlayerMovementOld");
    registry.Register<Spliter>("Spliter");
    registry.Register<UiHandler>("UiHandler");
}
