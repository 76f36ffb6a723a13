/*
 * Builds every copy up front in CreatePool and afterwards only cycles through them. Both building
 * and lookup key on the template object's instance id, so requests must name the same template
 * object the pool was built from. References to the copies are checked on use, because a copy can
 * be destroyed from outside.
 */
#include "track/PoolManager.h"

#include <string>

#include "engine/core/Scene.h"

PoolManager::ObjectInstance::ObjectInstance(engine::SceneObject& copy)
    : sceneObject(&copy), transform(&copy.GetTransform()) {
    copy.SetActive(false);
    poolObjectComponent = copy.GetComponent<PoolObject>();
}

bool PoolManager::ObjectInstance::Reuse(engine::Vector3 position, engine::Quaternion rotation) {
    engine::SceneObject* object = sceneObject.Get();
    if (!object) return false;
    // The pose and OnObjectReuse come before activation, so code that runs on enabling already
    // finds the copy placed and prepared.
    transform->SetPositionAndRotation(position, rotation);
    if (PoolObject* poolObject = poolObjectComponent.Get()) poolObject->OnObjectReuse();
    object->SetActive(true);
    return true;
}

void PoolManager::ObjectInstance::SetParent(engine::Transform& parent) {
    if (engine::Transform* t = transform.Get()) t->SetParent(&parent, false);
    if (PoolObject* poolObject = poolObjectComponent.Get()) poolObject->SetPoolParent(&parent);
}

void PoolManager::CreatePool(engine::SceneObject& prefab, int poolSize) {
    const int key = prefab.InstanceId();
    if (poolDictionary.contains(key)) return;
    // Registered before the size check, so even a pool without copies blocks a later CreatePool
    // for this template.
    Queue& queue = poolDictionary[key];

    engine::SceneObject* holder = Owner().GetScene().CreateObject(prefab.Name() + " pool");
    holder->GetTransform().SetParent(&GetTransform(), true);
    if (poolSize < 1) return;
    queue.instances.reserve(static_cast<size_t>(poolSize));
    for (int i = 0; i < poolSize; ++i) {
        // Made under the holder so that the copy lives in the manager's scene from the start.
        engine::SceneObject* copy = engine::Instantiate(prefab, &holder->GetTransform());
        if (!copy) return;
        queue.instances.emplace_back(*copy);
        queue.instances.back().SetParent(holder->GetTransform());
    }
}

PoolManager::ObjectInstance* PoolManager::ReuseNext(int key, engine::Vector3 position, engine::Quaternion rotation) {
    auto found = poolDictionary.find(key);
    if (found == poolDictionary.end()) return nullptr;
    Queue& queue = found->second;
    if (queue.instances.empty()) return nullptr;
    ObjectInstance& instance = queue.instances[queue.head];
    // The head advances before the copy is tried: with 3 copies requests take 0, 1, 2, 0. A
    // destroyed copy therefore costs its own turn a null result, and the next request moves on.
    queue.head = (queue.head + 1) % queue.instances.size();
    return instance.Reuse(position, rotation) ? &instance : nullptr;
}
