/*
 * Start runs the virtual motion hooks, so derived obstacles override only those.
 */
#include "track/Obstacle.h"

ENGINE_REGISTER_COMPONENT(Obstacle);

void Obstacle::Start() {
    StartMoveAlways();
    if (movable) StartMove();
}
