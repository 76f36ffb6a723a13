/*
 * Timed and immediate requests both end in Destroy(), which deactivates the copy before moving it
 * under its holder.
 */
#include "track/PoolObject.h"

#include "engine/core/SceneObject.h"

void PoolObject::OnObjectReuse() { destroyActivated = false; }

void PoolObject::Destroy() {
    Owner().SetActive(false);
    ReturnToPool();
}

void PoolObject::Destroy(float seconds) {
    if (destroyActivated) return;
    // Stays set after the timed destroy has run, until OnObjectReuse clears it.
    destroyActivated = true;
    StartRoutine(DestroyAfter(seconds));
}

engine::Routine PoolObject::DestroyAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Destroy();
}

void PoolObject::ReturnToPool() { GetTransform().SetParent(poolParent.Get(), true); }
