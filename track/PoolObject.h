#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// Base of the templates the effect pool copies. The pool moves and reactivates a copy on every
// request (OnObjectReuse runs first); a copy can also put itself away, at once or after a delay.
class PoolObject : public engine::Component {
public:
    // The holder object of this copy's pool.
    void SetPoolParent(engine::Transform* parent) { poolParent = parent; }
    engine::Transform* PoolParent() const { return poolParent.Get(); }
    bool DestroyActivated() const { return destroyActivated; }

    // Called on every reuse, before the copy is reactivated.
    virtual void OnObjectReuse();

    // Deactivates the copy and puts it back under its holder.
    void Destroy();
    // The same after `seconds` of game time; a second call while one is pending does nothing.
    // The wait ends without effect if the copy is deactivated first.
    void Destroy(float seconds);
    // Moves the copy back under its holder, keeping its world placement.
    void ReturnToPool();

protected:
    bool destroyActivated = false;  // a timed destroy is pending

private:
    engine::Routine DestroyAfter(float seconds);

    engine::Ref<engine::Transform> poolParent;
};
