#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

// Marks a fixed block on the track. It does nothing itself: the block is deadly through its
// "Obstacle"-tagged collider, which the runner reacts to.
class Obstacles : public engine::Component {};
