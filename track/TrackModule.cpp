/*
 * Binds each track component type to the string by which content refers to it.
 */
#include "track/TrackModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "track/AutoDestroy.h"
#include "track/ObjectRotateControl.h"
#include "track/Obstacle.h"
#include "track/Obstacle1.h"
#include "track/Obstacle2.h"
#include "track/ObstacleSaw.h"
#include "track/Obstacles.h"
#include "track/PoolFx.h"
#include "track/PoolGenerator.h"
#include "track/PoolManager.h"
#include "track/PoolObject.h"
#include "track/Portal.h"
#include "track/Powerup.h"

void RegisterTrackModule(engine::ComponentRegistry& registry) {
    // The string is separate from the C++ name: renaming a class leaves content working as long as
    // its string stays, while changing a string breaks content that uses it.
    registry.Register<AutoDestroy>("AutoDestroy");
    registry.Register<ObjectRotateControl>("ObjectRotateControl");
    // Obstacle, Obstacle1, Obstacle2 and Obstacles are four separate types, so a one-character
    // slip in content can select another registered type.
    registry.Register<Obstacle>("Obstacle");
    registry.Register<Obstacle1>("Obstacle1");
    registry.Register<Obstacle2>("Obstacle2");
    registry.Register<ObstacleSaw>("ObstacleSaw");
    registry.Register<Obstacles>("Obstacles");
    registry.Register<PoolFx>("PoolFx");
    registry.Register<PoolGenerator>("PoolGenerator");
    registry.Register<PoolManager>("PoolManager");
    registry.Register<PoolObject>("PoolObject");
    registry.Register<Portal>("Portal");
    registry.Register<Powerup>("Powerup");
}
