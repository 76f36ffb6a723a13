#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/LevelRules.h"

// One thing placed on a generated track. Places in hundredths of a unit (x across the track, z
// along it), times in hundredths of a second.
struct TrackPiece {
    enum class Kind { FirePickup, WaterPickup, Portals, Block, Blade, Pendulum, Saw };
    Kind kind = Kind::FirePickup;
    int x = 0, z = 0;
    int to = 0;           // blade: x its slide reaches; saw: x it runs to from its rail
    bool slides = false;  // blade: moves between x and `to`
    bool turned = false;  // portals: the Fire gate on the right; saw: runs from the right rail
    int spin = 0;         // blade: one turn
    int time = 0;         // blade slide, saw run, pendulum swing: one way
    int angle = 0;        // pendulum: degrees to each side
};

// One obstacle row of a generated level: its pattern, the stretch of track its sweep covers
// (hundredths of a unit), the lanes the safe line crosses to reach its opening and its hardness.
struct TrackRow {
    int pattern = 0;
    int front = 0, back = 0;
    int crossed = 0;
    int hardness = 0;
};

// A generated level before it becomes a scene.
struct LevelLayout {
    int number = 0;
    std::uint64_t seed = 0;
    int attempt = 0;     // layouts drawn before this one
    int finishZ = 0;     // hundredths of a unit
    bool water = false;  // the rows lead to Water; else to Fire
    int hardness = 0;    // thousandths: the logarithm of a loose player's attempts per win, foreseen
    int hardest = 0;     // thousandths: the hardest row's share of it
    std::vector<TrackPiece> pieces;
    std::vector<TrackRow> rows;
    std::vector<std::string> problems;  // the rules it breaks: empty unless every attempt failed
};

// Builds the levels that follow the authored ones from their number and a seed, with the
// authored levels' grammar and prefabs: a track of 10-unit segments to a finish line 458 to 478
// units away, rows of pickups leading to the opening of each obstacle row, portal pairs every
// few rows, obstacle rows of blocks, blades, pendulums and saws alone or side by side, and the
// finish prefab with its range. Level 13 starts about as hard as level 12 (the hardest authored
// one, for a poor player); further on the clear track between rows shrinks, narrow rows (one
// lane open, or only the edges), rows of two obstacles and wrong-element traps beside the safe
// line grow commoner and moving obstacles get quicker, until level 113, after which the numbers
// stay.
//
// Each row has a hardness (how often a loose player dies at it, measured per row pattern) and a
// spread (how much that varies from row to row of the pattern: a moving obstacle's toll depends
// on where it is when the runner arrives), and each level a budget rising slowly with its number,
// spent at an even pace from the first row to the last fifth of the run: a level behind its pace
// draws a narrow row next; a row harder than the hardest allowed, over what is left of the
// budget, too far ahead of the pace, more than mild in the last fifth, or chancy beyond what is
// left of the level's spread is drawn again; and a layout far below its budget is refused, so no
// level stands out from its neighbours.
//
// A layout that breaks a level rule (LevelRules) is refused and the next attempt of the same
// seed is drawn, so the same (number, seed) always gives the same level. Every value is an
// integer drawn from engine::Random in a fixed order and written out as the JSON of a scene file,
// so the scene text, and its hash, are the same on every platform.
class LevelGenerator {
public:
    static constexpr int kMaxAttempts = 256;

    // The first layout among the seed's attempts at level `number` that keeps the rules (the last
    // one, with its problems, if none does).
    static LevelLayout Plan(int number, std::uint64_t seed);
    // The layout as the rules see it: each obstacle's sweep over its whole motion, each gain's
    // trigger.
    static TrackPlan RulesPlan(const LevelLayout& layout);
    // The level scene, in the form the authored level files have.
    static nlohmann::ordered_json Scene(const LevelLayout& layout);
    // Plan and Scene, written out as scene text.
    static std::string SceneText(int number, std::uint64_t seed);
    // The label a generated scene is loaded under: "generated:57".
    static std::string Label(int number);
    // Sixteen hex digits naming a scene text (FNV-1a), to compare generated levels across builds.
    static std::string Hash(const std::string& sceneText);
};
