#pragma once

namespace engine {
class ComponentRegistry;
}

// Makes the character's component types (input, movement, effects, ragdoll) known to content files
// by name. Called once per program, before its first runtime, after the engine's modules and the
// game folders below this one.
void RegisterPlayerModule(engine::ComponentRegistry& registry);
