#pragma once
#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "track/Obstacle1.h"
#include "track/Obstacle2.h"
#include "track/ObstacleSaw.h"

namespace levels_tests {

// A box on the track seen from above: x across, z along.
struct Area {
    float x0, x1, z0, z1;
    bool Overlaps(float ax0, float ax1, float az0, float az1) const {
        return x0 < ax1 && ax0 < x1 && z0 < az1 && az0 < z1;
    }
};

// The point of a collider furthest along a direction (its nearest point to a point far away).
inline engine::Vector3 Furthest(const engine::Collider& c, engine::Vector3 direction) {
    return c.ClosestPoint(c.GetBounds().center + direction * 1000.0f);
}

// The ground a moving collider covers, measured while it moves: the path of its centre widened
// by the largest half-size it shows in any pose (a spinning arm is widest along its length).
struct Sweep {
    float cx0 = 1e9f, cx1 = -1e9f, cz0 = 1e9f, cz1 = -1e9f, ex = 0, ez = 0;
    bool Empty() const { return cx0 > cx1; }
    void Add(const engine::Collider& c) {
        const engine::Vector3 centre = c.GetBounds().center;
        cx0 = std::min(cx0, centre.x);
        cx1 = std::max(cx1, centre.x);
        cz0 = std::min(cz0, centre.z);
        cz1 = std::max(cz1, centre.z);
        ex = std::max(ex, (Furthest(c, {1, 0, 0}).x - Furthest(c, {-1, 0, 0}).x) / 2);
        ez = std::max(ez, (Furthest(c, {0, 0, 1}).z - Furthest(c, {0, 0, -1}).z) / 2);
    }
    Area Covered() const { return {cx0 - ex, cx1 + ex, cz0 - ez, cz1 + ez}; }
};

// The longest time after which every obstacle of the level has gone through all its poses.
inline float ObstacleCycle(const engine::Scene& level) {
    float cycle = 0;
    for (size_t i = 0; i < level.ObjectCount(); ++i) {
        engine::SceneObject& o = level.ObjectAt(i);
        if (auto* blade = o.GetComponent<Obstacle1>())
            cycle = std::max({cycle, 2 * blade->moveTime, blade->rotateTime});
        if (auto* pendulum = o.GetComponent<Obstacle2>()) cycle = std::max(cycle, 2 * pendulum->animationTime);
        if (auto* saw = o.GetComponent<ObstacleSaw>()) cycle = std::max({cycle, 2 * saw->moveTime, saw->rotateTime});
    }
    return cycle;
}

}  // namespace levels_tests
