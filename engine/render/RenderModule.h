#pragma once

namespace engine {

class ComponentRegistry;

// Makes the render module's component types (cameras, lights, fog, renderers) known to content
// files by name. Called once per program, before its first runtime, after the modules below.
void RegisterRenderModule(ComponentRegistry& registry);

}  // namespace engine
