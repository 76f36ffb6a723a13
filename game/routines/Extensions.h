/*
 * Declares stateless static helpers for switching objects on or off and adjusting vectors and
 * colours.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// One-line conveniences used across the game.
class Extensions {
public:
    static engine::Vector3 Abs(engine::Vector3 v);
    static void SetActive(engine::SceneObject* object);
    // Switches the whole object that owns the component, not just the component.
    static void SetActive(engine::Component* component);
    static void SetInactive(engine::SceneObject* object);
    static void SetInactive(engine::Component* component);
    static engine::Color WithAlpha(engine::Color color, float alpha);
};
