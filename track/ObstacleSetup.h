#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// True when the designer set `field`; otherwise logs an error naming the object and the field,
// so an unfinished obstacle stands still instead of bringing the level down.
bool RequireTransform(const engine::Component& obstacle, const engine::Ref<engine::Transform>& transform,
                      std::string_view field);
