#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// True when `field` is set; otherwise logs an error naming the object and the field, so an
// obstacle made in code without its part stands still instead of bringing the level down.
bool RequireTransform(const engine::Component& obstacle, const engine::Ref<engine::Transform>& transform,
                      std::string_view field);

// For loading: a part the object cannot work without must be set; otherwise throws the
// content error naming `field` ("ObstacleSaw.rotateTransform").
void RequireSet(const engine::Ref<engine::Transform>& transform, const char* field);
