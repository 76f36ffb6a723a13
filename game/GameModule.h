#pragma once

namespace engine {
class ComponentRegistry;
}

// Makes the game flow's component types (game controller, levels, save system, coins) known to
// content files by name. Called once per program, before its first runtime, after the engine's
// modules and the game folders below this one.
void RegisterGameModule(engine::ComponentRegistry& registry);
