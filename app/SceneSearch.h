#pragma once
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

// The first component of type T on an object of a loaded scene, found without the singletons'
// lookup (which logs while no scene has one yet).
template <class T>
T* FindInScenes(const engine::SceneManager& scenes) {
    for (int s = 0; s < scenes.SceneCount(); ++s) {
        const engine::Scene& scene = scenes.GetSceneAt(s);
        for (size_t i = 0; i < scene.ObjectCount(); ++i)
            if (T* found = scene.ObjectAt(i).GetComponent<T>()) return found;
    }
    return nullptr;
}
