#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

// A deadly track object that animates itself from its first frame on: the always-running part
// (a spinning blade) starts first, then the travelling motion when the obstacle is movable.
// The base animates nothing; the kill itself is the runner's reaction to the "Obstacle" tag.
class Obstacle : public engine::Component {
public:
    virtual void StartMove() {}
    virtual void StartMoveAlways() {}

    void Start() override;

protected:
    bool movable = true;  // whether the travelling motion runs

    ENGINE_FIELDS(Obstacle, movable)
};
