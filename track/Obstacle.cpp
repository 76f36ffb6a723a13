/*
 * Start calls both virtual hooks, so a subclass adds motion by overriding those.
 */
#include "track/Obstacle.h"

void Obstacle::Start() {
    StartMoveAlways();
    if (movable) StartMove();
}
