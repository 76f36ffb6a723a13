#pragma once

namespace engine {

class ComponentRegistry;

// Makes the animation module's component types (animator, particle system) known to content files
// by name. Called once per program, before its first runtime, after the modules below.
void RegisterAnimModule(ComponentRegistry& registry);

}  // namespace engine
