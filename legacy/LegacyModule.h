#pragma once

namespace engine {
class ComponentRegistry;
}

// Makes the earlier prototype's component types known to content files by name. Called once per
// program, before its first runtime, after the engine's modules and the game folders below this
// one.
void RegisterLegacyModule(engine::ComponentRegistry& registry);
