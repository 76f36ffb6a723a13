#pragma once

namespace engine {

class ComponentRegistry;

// Makes the tween module's component types known to content files by name. Called once per program,
// before its first runtime, after the modules below.
void RegisterTweenModule(ComponentRegistry& registry);

}  // namespace engine
