#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/MonoSingleton.h"
#include "track/PoolObject.h"

// Keeps a fixed ring of inactive copies per template, under a holder object named
// "<template> pool" below the manager. A request takes the copy handed out longest ago, moves
// it to the requested place and reactivates it, whether or not that copy has finished: a pool
// never grows and a request never creates anything.
class PoolManager : public MonoSingleton<PoolManager> {
public:
    // One copy of a template, owned by its pool.
    class ObjectInstance {
    public:
        // Takes the copy over and deactivates it.
        explicit ObjectInstance(engine::SceneObject& copy);

        // Moves the copy to the world pose (it stays under its holder), lets its pool object
        // prepare (OnObjectReuse) and activates it. False when the copy no longer exists.
        bool Reuse(engine::Vector3 position, engine::Quaternion rotation);
        // Re-parents the copy keeping its local placement; its pool object learns the holder.
        void SetParent(engine::Transform& parent);
        PoolObject* GetPoolObject() const { return poolObjectComponent.Get(); }

    private:
        engine::Ref<engine::SceneObject> sceneObject;
        engine::Ref<engine::Transform> transform;
        engine::Ref<PoolObject> poolObjectComponent;
    };

    // Builds `poolSize` copies of the template under a new holder; a template that already has
    // a pool keeps it (the first size wins). A size below 1 makes a pool with no copies.
    void CreatePool(engine::SceneObject& prefab, int poolSize);

    // Moves and reactivates the next copy of the template's pool. Returns the copy's
    // PoolObject as T, or null when the template has no pool, the pool has no copies, or the
    // copy carries no T.
    template <class T>
    T* ReuseObject(const T* prefab, engine::Vector3 position, engine::Quaternion rotation) {
        if (!prefab) return nullptr;
        ObjectInstance* instance = ReuseNext(prefab->Owner().InstanceId(), position, rotation);
        return instance ? dynamic_cast<T*>(instance->GetPoolObject()) : nullptr;
    }

private:
    // A first-in-first-out ring: taking the head puts it back at the tail at once.
    struct Queue {
        std::vector<ObjectInstance> instances;
        size_t head = 0;
    };

    ObjectInstance* ReuseNext(int key, engine::Vector3 position, engine::Quaternion rotation);

    std::unordered_map<int, Queue> poolDictionary;  // template object's instance id -> its copies
};
