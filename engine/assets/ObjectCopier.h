#pragma once
#include "engine/assets/LoadContext.h"

namespace engine {

class Scene;
class SceneObject;

// Copies an object, its children and their components' fields into `target` (a scene that is
// not live, so no hooks run). The copy is a root of `target`; `map` receives original -> copy
// for every object and component, and references inside the subtree are pointed at the copies.
SceneObject& CopySubtree(const SceneObject& original, Scene& target, RemapTable& map);

}  // namespace engine
