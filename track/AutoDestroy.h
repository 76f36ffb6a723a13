#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

// Removes its object for good a fixed time after each enabling (not pooled).
class AutoDestroy : public engine::Component {
public:
    float sec = 1;  // seconds until the object is destroyed

    ENGINE_FIELDS(AutoDestroy, sec)

    void OnEnable() override;
};
