/*
 * Implements the helpers as direct calls on their arguments; the pointers are dereferenced
 * unchecked, so they must not be null.
 */
#include "game/routines/Extensions.h"

#include <cmath>

engine::Vector3 Extensions::Abs(engine::Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

void Extensions::SetActive(engine::SceneObject* object) { object->SetActive(true); }

void Extensions::SetActive(engine::Component* component) { component->Owner().SetActive(true); }

void Extensions::SetInactive(engine::SceneObject* object) { object->SetActive(false); }

void Extensions::SetInactive(engine::Component* component) { component->Owner().SetActive(false); }

// Changes its own copy, so the caller's colour keeps its alpha.
engine::Color Extensions::WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}
