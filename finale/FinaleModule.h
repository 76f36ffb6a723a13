#pragma once

namespace engine {
class ComponentRegistry;
}

// Makes the finale's component types (controller, boss, wall, finish track) known to content files
// by name. Called once per program, before its first runtime, after the engine's modules and the
// game folders below this one.
void RegisterFinaleModule(engine::ComponentRegistry& registry);
