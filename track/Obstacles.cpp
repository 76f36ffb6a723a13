/*
 * Registers the marker component, which adds no fields or behaviour.
 */
#include "track/Obstacles.h"

ENGINE_REGISTER_COMPONENT(Obstacles);
