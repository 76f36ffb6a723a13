#pragma once

namespace engine {

class ComponentRegistry;

// Makes the physics module's component types (bodies, colliders, joints, triggers) known to content
// files by name, and has every runtime created from now on read its layer names from the content's
// physics.json. Called once per program, before its first runtime, after the modules below.
void RegisterPhysicsModule(ComponentRegistry& registry);

}  // namespace engine
