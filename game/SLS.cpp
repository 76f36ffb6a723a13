/*
 * Looks up the SaveLoadSystem singleton on each call, throwing if it has no record, and saves
 * through ForceSave, which ignores any cool-down.
 */
#include "game/SLS.h"

#include <stdexcept>

#include "game/SaveLoadSystem.h"

namespace {
SaveLoadSystem& System() {
    SaveLoadSystem* system = SaveLoadSystem::Instance();
    if (!system || !system->Data()) throw std::logic_error("no SaveLoadSystem with a record is loaded");
    return *system;
}
}  // namespace

SaveLoadData& SLS::Data() { return *System().Data(); }

void SLS::Save() { System().ForceSave(); }
