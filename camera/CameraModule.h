#pragma once

namespace engine {
class ComponentRegistry;
}

// Makes the camera rig's component types known to content files by name. Called once per program,
// before its first runtime, after the engine's modules and the game folders below this one.
void RegisterCameraModule(engine::ComponentRegistry& registry);
