#pragma once

namespace engine {

class ComponentRegistry;

// Gives every runtime created from now on its scene source, which builds scenes from content files.
// Called once per program, before its first runtime.
void RegisterAssetsModule(ComponentRegistry& registry);

}  // namespace engine
