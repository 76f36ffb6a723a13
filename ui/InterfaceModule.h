#pragma once

namespace engine {
class ComponentRegistry;
}

// Makes the game screens' component types (menus, end screens, tutorials, feedback) known to
// content files by name. Called once per program, before its first runtime, after the engine's
// modules and the game folders below this one.
void RegisterInterfaceModule(engine::ComponentRegistry& registry);
