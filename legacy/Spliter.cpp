#include "legacy/Spliter.h"

#include "engine/core/Transform.h"

void Spliter::Update() {
    engine::Transform& self = GetTransform();
    // In order, so the children keep their order among the top-level objects.
    while (self.ChildCount() > 0)
        if (!self.Child(0).SetParent(nullptr, true)) break;
}
