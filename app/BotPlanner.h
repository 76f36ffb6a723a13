#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "player/PowerType.h"

namespace engine {
class SceneManager;
}

// The bot's eyes on the track: the pickups, portal gates and obstacles of the level as their
// colliders show them, and where the runner should be heading sideways next.
//
// Every frame it reads each object's world box and keeps how fast it moves, over which range it
// has been seen to move and, for a moving obstacle, where it was over the last seconds. Track
// obstacles swing to and fro on a fixed beat: once an obstacle has been seen to turn back three
// times, its beat is known and its place ahead is where it was one beat earlier. Until then it is
// projected straight on, bouncing back inside the range it sweeps, with a margin that grows with
// the time ahead. The
// plan is a shortest path over a grid of lanes across the track and short time steps ahead: an
// obstacle box the runner's capsule would touch costs a lot, a gain of the runner's power (or of
// either power while it has none) pays, a gain of the other power costs, and moving sideways
// costs a little.
class BotPlanner {
public:
    // How far and how carefully the planner looks.
    struct Sight {
        float lookAhead = 1.0f;       // seconds ahead of the runner
        float obstacleMargin = 0.3f;  // units of clearance kept around obstacles, beside the runner's radius
        float lateralSpeed = 12.0f;   // units per second the plan moves the runner sideways at most
        float aimAhead = 0.15f;       // seconds: the aim is where the plan has the runner this far ahead
    };
    // The runner as the planner needs it.
    struct Runner {
        engine::Vector3 position;  // feet, world
        float radius = 0.35f;
        float height = 1.8f;
        float forwardSpeed = 12.0f;         // units per second along +z
        PowerType power = PowerType::Fire;  // the leading power
        float strength = 0.0f;              // 0..1
    };

    // Collects the tagged track objects of the loaded scenes and the walkable width of the
    // track. Called when a level has loaded (allocates).
    void Scan(const engine::SceneManager& scenes);
    // Reads this frame's boxes; `deltaTime` is the scaled frame time.
    void Observe(float deltaTime);
    // The x the runner should make for now.
    float Plan(const Runner& runner, const Sight& sight);

    float TrackLeft() const { return trackLeft_; }
    float TrackRight() const { return trackRight_; }
    static constexpr float kStep = 0.05f;  // seconds per plan step

private:
    enum class Kind { Obstacle, Pickup, Portal };
    struct Item {
        Kind kind;
        PowerType power;  // of a gain
        engine::Ref<engine::Collider> collider;
        engine::Vector3 center, extents;  // this frame's world box
        engine::Vector3 velocity;         // of the centre, units per second
        engine::Vector3 lowest, highest;  // range of the centre seen so far
        engine::Vector3 widest;           // largest half-size seen (a spinning blade's reach)
        bool seen = false;
        bool live = false;              // active and in the physics world this frame
        int sign = 0;                   // of its velocity along the axis it moves along most, 0 while still
        std::array<double, 3> turns{};  // times it last turned back, oldest first
        int turnCount = 0;
        double period = 0.0;  // seconds of one full swing, 0 while unknown
        size_t history = 0;   // first of its samples in history_
    };
    static constexpr int kLanes = 29;
    static constexpr int kMaxSteps = 24;

    // The box of an item `t` seconds ahead: its centre, and its half-size plus the margin of
    // uncertainty.
    void Predict(const Item& item, float t, engine::Vector3& center, engine::Vector3& extents) const;
    // Adds `cost` to the lanes of step k whose runner x lies within [lo, hi].
    void AddCost(int step, float lo, float hi, float cost);
    float LaneX(int lane) const { return laneLeft_ + laneWidth_ * static_cast<float>(lane); }

    // Where a moving obstacle was `secondsAgo` ago (within the samples kept), or false.
    bool Recall(const Item& item, double secondsAgo, engine::Vector3& center) const;

    static constexpr double kSampleStep = 1.0 / 30.0;  // seconds between kept positions
    static constexpr size_t kSamples = 256;            // positions kept per obstacle (8.5 s)

    std::vector<Item> items_;
    std::vector<engine::Vector3> history_;  // kSamples per obstacle, a ring on the sample clock
    double time_ = 0.0;                     // scaled seconds observed since the scan
    long long samplesTaken_ = 0;
    float trackLeft_ = -4.0f, trackRight_ = 4.0f;  // walkable x range (ground boxes)
    float laneLeft_ = -3.5f, laneWidth_ = 0.25f;
    std::array<float, kLanes*(kMaxSteps + 1)> cost_{};
    std::array<float, kLanes*(kMaxSteps + 1)> value_{};
    std::array<std::int8_t, kLanes*(kMaxSteps + 1)> next_{};  // the best lane of the next step
};
