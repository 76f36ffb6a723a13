/*
 * Gives a missing transform two outcomes: RequireSet throws, while RequireTransform logs and
 * returns false, leaving the caller to skip its tween.
 */
#include "track/ObstacleSetup.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"

// Callers must test the result before dereferencing the transform, as false means it is empty.
bool RequireTransform(const engine::Component& obstacle, const engine::Ref<engine::Transform>& transform,
                      std::string_view field) {
    if (transform) return true;
    engine::Log::Error(std::string(obstacle.TypeName()) + " on '" + obstacle.Owner().Name() +
                           "': " + std::string(field) + " is not set",
                       &obstacle);
    return false;
}

void RequireSet(const engine::Ref<engine::Transform>& transform, const char* field) {
    if (!transform) throw engine::InvalidFieldError(field, "is not set");
}
