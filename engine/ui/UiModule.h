#pragma once

namespace engine {

class ComponentRegistry;

// Makes the interface module's component types (canvas, rect transforms, text, images, buttons)
// known to content files by name. Called once per program, before its first runtime, after the
// modules below.
void RegisterUiModule(ComponentRegistry& registry);

}  // namespace engine
