#pragma once
#include <string>
#include <vector>

// A box of track seen from above, in hundredths of a unit: x across the track, z along it.
// Integers, so that every platform judges a level alike.
struct TrackArea {
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    bool Overlaps(int ax0, int ax1, int az0, int az1) const { return x0 < ax1 && ax0 < x1 && z0 < az1 && az0 < z1; }
};

// A pickup or a portal gate: where it is touched and what it gives, in twentieths of a full
// bar, Fire positive and Water negative (a pickup gives 2, a gate 5).
struct TrackGain {
    TrackArea area;
    int amount = 0;
};

// A level as its rules see it: the finish line, the ground each obstacle sweeps over a whole
// cycle of its motion, and the gains.
struct TrackPlan {
    int finishZ = 0;     // hundredths of a unit from the runner's start
    int halfWidth = 35;  // the runner's, hundredths of a unit
    std::vector<TrackArea> obstacles;
    std::vector<TrackGain> gains;
};

// What every level must keep to be fair to a careful player and readable by a new one: the
// finish line 300 to 480 units away; obstacles side by side across the track make a row, and
// every row leaves a lane open and has at least 12 units of obstacle-free track before it; a
// runner that never steers meets an obstacle; every gain lies on the track; and a safe path
// reaches the finish with a full bar.
//
// The path model: lanes at x = -3, -1.5, 0, 1.5, 3; the runner starts in the middle lane with no
// power and in every unit of track either keeps its lane or begins a change to a neighbouring
// lane, which carries it across steadily over the next five units. It must never overlap an
// obstacle's sweep; it takes a gain whose area it overlaps in the unit of track holding the
// gain's centre. Gains of the other element subtract, and the strength stays within a full bar.
namespace LevelRules {
constexpr int kMinFinish = 30000;
constexpr int kMaxFinish = 48000;
constexpr int kMinClearTrack = 1200;
constexpr int kFullBar = 20;
constexpr int kLaneCount = 5;
constexpr int kLanes[kLaneCount] = {-300, -150, 0, 150, 300};
constexpr int kChangeUnits = 5;   // units of track a change to the next lane takes
constexpr int kTrackReach = 320;  // the furthest from the middle a pickup may float

// Each rule the plan breaks, one sentence each; empty when it keeps them all.
std::vector<std::string> Problems(const TrackPlan& plan);

// The strongest bar (in twentieths, 0..20) a safe path brings to the finish; -1 when no safe
// path reaches it. `furthest` is the last unit of track some safe path reaches.
int BestBarAtFinish(const TrackPlan& plan, int& furthest);
}  // namespace LevelRules
