#include "game/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "engine/core/Fnv1a.h"
#include "engine/math/Random.h"

namespace {

using Kind = TrackPiece::Kind;
using LevelRules::kLanes;

constexpr int kFirstRise = 13;    // the first level past the authored ones
constexpr int kRiseLevels = 100;  // levels over which the difficulty rises; after them it stays
constexpr int kRunnerHalfWidth = 35;
constexpr int kMargin = 3;  // sweeps are judged this much wider than the motion reaches

// Reaches from the prefabs' shapes, in hundredths of a unit.
constexpr int kBlockHalfWidth = 150, kBlockHalfDepth = 50;
constexpr int kBladeReach = 172;  // the 3.4 x 0.5 arm turning round: sqrt(1.7^2 + 0.25^2)
constexpr int kSawRadius = 85;
constexpr int kSawRail = 300;  // a saw's carrier starts this far from the middle
constexpr int kBobRadius = 70;
constexpr int kPickupHalf = 55;
constexpr int kGateHalfWidth = 200, kGateOffset = 200, kGateHalfDepth = 20;
constexpr int kPickupSpacing = 200;
constexpr int kEasiestRow = 40;   // a row no harder than this is always taken
constexpr int kHardestRow = 300;  // a row harder than this is never drawn
constexpr int kLateRow = 70;      // the hardest row in the last fifth of the run
constexpr int kFirstBudget = 1680, kLastBudget = 1920;
constexpr int kBudgetShortfall = 120;  // a layout this far below its level's budget is drawn again
constexpr int kPaceSlack = 200;        // how far the hardness met so far may run ahead of an even pace
constexpr int kBehindPace = 100;       // this far behind it, the next row is a narrow one
constexpr int kSteadyRow = 25;         // a row whose toll varies no more than this is always taken
constexpr int kLevelSpread = 20000;    // the most the rows' tolls may vary in all: the sum of their squared spreads

// How far across a pendulum's bob reaches from the middle at each angle it may swing to: its
// 5.1-unit rod times the sine of the angle, rounded up, plus the bob's radius (a table, so no
// platform's sine can change a level).
struct Swing {
    int angle;
    int reach;
};
constexpr std::array<Swing, 4> kSwings{
    {{12, 107 + kBobRadius}, {14, 124 + kBobRadius}, {16, 141 + kBobRadius}, {18, 158 + kBobRadius}}};

// What rises with the level number.
struct Difficulty {
    int slack;          // hundredths of a unit: the most clear track drawn beyond the rule's 12 units
    int pairPercent;    // rows of two obstacles side by side
    int trapPercent;    // guiding rows with a row of the other element beside them
    int timePercent;    // moving obstacles' times, as a share of level 12's
    int nearPercent;    // rows whose safe line takes the opening nearest the last one
    int narrowPercent;  // single rows that leave one lane open, or only the edges
};

Difficulty DifficultyOf(int number) {
    const int rise = std::clamp(number - kFirstRise, 0, kRiseLevels);
    return {900 - 600 * rise / kRiseLevels, 20 + 20 * rise / kRiseLevels, 40 + 40 * rise / kRiseLevels,
            105 - 20 * rise / kRiseLevels,  85 - 20 * rise / kRiseLevels, 45 + 25 * rise / kRiseLevels};
}

// Each draw in a statement of its own, so every compiler draws in the same order.
int Pick(engine::Random& random, int least, int most) { return random.Range(least, most + 1); }
bool Chance(engine::Random& random, int percent) { return random.Range(0, 100) < percent; }

// How often each single obstacle row is drawn, by pattern (see RowPieces), among the narrow ones
// (one lane open, or only the edges) and among those with a wide opening.
// The narrow rows of fixed obstacles are the commonest, as a loose player dies at them about as
// often in every level; the moving ones' toll changes from row to row with where they stand when
// the runner arrives.
constexpr std::array<int, 10> kNarrowWeights{1, 0, 10, 1, 0, 0, 1, 0, 0, 1};
constexpr std::array<int, 10> kWideWeights{0, 16, 0, 0, 14, 8, 0, 3, 14, 0};

// A narrow row when `narrow` is set; otherwise narrow by the level's share of them, else wide.
int PickSingle(engine::Random& random, const Difficulty& d, bool narrow) {
    const std::array<int, 10>& weights = narrow || Chance(random, d.narrowPercent) ? kNarrowWeights : kWideWeights;
    int total = 0;
    for (int w : weights) total += w;
    int draw = random.Range(0, total);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (draw < weights[i]) return static_cast<int>(i);
        draw -= weights[i];
    }
    return 0;
}

// How much a row adds to the logarithm of a loose player's attempts per win, in thousandths
// (-ln of the share of the runs reaching it that get through it), as measured with the poor bot
// over generated levels. The narrow ways between fixed obstacles cost most: a middle block or
// blade, two blocks with only the middle lane between them, and worst of all a middle block or
// blade the line must cross two lanes to pass (never drawn). A pendulum or a saw across the
// middle costs little to a line already beside it, and more to one that must cross.
int Hardness(int pattern, const std::vector<TrackPiece>& row, int lanesCrossed) {
    switch (pattern) {
        case 0: return lanesCrossed == 0 ? 180 : lanesCrossed == 1 ? 215 : 410;
        case 2: {
            const int x = row.front().x;
            return x == -230 ? 215 : x == -240 ? 85 : 20;
        }
        case 3: return lanesCrossed < 2 ? 210 : 400;
        case 4: return 15;
        case 5: return lanesCrossed == 1 ? 50 : lanesCrossed < 3 ? 10 : 60;
        case 6: return lanesCrossed == 0 ? 30 : lanesCrossed == 1 ? 65 : 120;
        case 7: return lanesCrossed == 0 ? 15 : 100;
        case 8: return 30;
        case 9: return 110;
        case 12: return 60;
        default: return 5;
    }
}

// How much that toll varies from one row of the pattern to the next (the standard deviation over
// the rows measured, in thousandths, with the sampling noise taken out): fixed blocks cost the
// same wherever they stand; a spinning blade, a pendulum or a saw costs more or less with where
// it is when the runner arrives.
int Spread(int pattern, const std::vector<TrackPiece>& row, int lanesCrossed) {
    switch (pattern) {
        case 0: return lanesCrossed == 0 ? 85 : 130;
        case 2: {
            const int x = row.front().x;
            return x == -230 ? 33 : x == -240 ? 15 : 5;
        }
        case 3: return 110;
        case 4: return 22;
        case 5: return lanesCrossed == 1 ? 45 : 20;
        case 6: return lanesCrossed == 0 ? 40 : 95;
        case 7: return lanesCrossed == 0 ? 20 : 55;
        case 8: return 45;
        case 9: return 120;
        case 12: return 50;
        default: return 10;
    }
}

int RoundUp(int hundredths) { return hundredths >= 0 ? (hundredths + 99) / 100 * 100 : -(-hundredths / 100 * 100); }
int RoundDown(int hundredths) { return hundredths >= 0 ? hundredths / 100 * 100 : -((-hundredths + 99) / 100 * 100); }

std::uint64_t SeedOf(std::uint64_t seed, int number, int attempt) {
    std::uint64_t mixed = seed;
    mixed ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(number)) * 0xBF58476D1CE4E5B9ull;
    mixed ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(attempt)) * 0x94D049BB133111EBull;
    return mixed;
}

// The ground an obstacle sweeps over its whole motion, widened by the margin.
TrackArea SweepOf(const TrackPiece& p) {
    TrackArea a;
    switch (p.kind) {
        case Kind::Block:
            a = {p.x - kBlockHalfWidth, p.x + kBlockHalfWidth, p.z - kBlockHalfDepth, p.z + kBlockHalfDepth};
            break;
        case Kind::Blade: {
            const int to = p.slides ? p.to : p.x;
            a = {std::min(p.x, to) - kBladeReach, std::max(p.x, to) + kBladeReach, p.z - kBladeReach,
                 p.z + kBladeReach};
            break;
        }
        case Kind::Pendulum: {
            int reach = kSwings.back().reach;
            for (const Swing& s : kSwings)
                if (s.angle == p.angle) reach = s.reach;
            a = {-reach, reach, p.z - kBobRadius, p.z + kBobRadius};
            break;
        }
        case Kind::Saw: {
            const int rail = p.turned ? kSawRail : -kSawRail;
            a = {std::min(rail, p.to) - kSawRadius, std::max(rail, p.to) + kSawRadius, p.z - kSawRadius,
                 p.z + kSawRadius};
            break;
        }
        default: return a;
    }
    return {a.x0 - kMargin, a.x1 + kMargin, a.z0 - kMargin, a.z1 + kMargin};
}

bool IsObstacle(Kind kind) {
    return kind == Kind::Block || kind == Kind::Blade || kind == Kind::Pendulum || kind == Kind::Saw;
}

TrackPiece Block(int x) { return {Kind::Block, x, 0}; }
TrackPiece FixedBlade(int x, int spin) {
    TrackPiece p{Kind::Blade, x, 0};
    p.spin = spin;
    p.time = 240;
    return p;
}

// An obstacle row at z 0 of one of the authored levels' shapes; `side` is -1 or 1 (mirrors it).
// Singles are patterns 0..9, rows of two 10..12.
std::vector<TrackPiece> RowPieces(int pattern, engine::Random& random, const Difficulty& d) {
    const int side = Chance(random, 50) ? 1 : -1;
    const auto timed = [&](int least, int most) {
        const int t = Pick(random, least, most);
        return t * d.timePercent / 100;
    };
    switch (pattern) {
        case 0: return {Block(0)};
        case 1: {
            constexpr int xs[] = {250, 275};
            return {Block(side * xs[Pick(random, 0, 1)])};
        }
        case 2: {
            constexpr int xs[] = {230, 240, 250};
            const int x = xs[Pick(random, 0, 2)];
            return {Block(-x), Block(x)};
        }
        case 3: return {FixedBlade(0, Pick(random, 80, 110))};
        case 4: {
            const int x = side * (Chance(random, 50) ? 250 : 300);
            return {FixedBlade(x, Pick(random, 80, 110))};
        }
        case 5: {
            // From the rail towards the middle and back.
            constexpr int ends[] = {120, 100};
            TrackPiece p = FixedBlade(side * 300, Pick(random, 80, 110));
            p.slides = true;
            p.to = side * ends[Pick(random, 0, 1)];
            p.time = timed(160, 240);
            return {p};
        }
        case 6: {
            TrackPiece p{Kind::Pendulum, 0, 0};
            p.angle = kSwings[static_cast<size_t>(Pick(random, 0, static_cast<int>(kSwings.size()) - 1))].angle;
            p.time = timed(80, 120);
            return {p};
        }
        case 7:
        case 8: {
            TrackPiece p{Kind::Saw, 0, 0};
            p.turned = side > 0;
            p.to = pattern == 7 ? 0 : side * (Chance(random, 50) ? 150 : 75);
            p.time = pattern == 7 ? timed(100, 180) : timed(90, 130);
            return {p};
        }
        case 9: {
            // Two short saws from the rails, one behind the other, the middle lane open.
            const int t = timed(90, 110);
            TrackPiece left{Kind::Saw, 0, 0}, right{Kind::Saw, 0, 150};
            left.to = -150;
            right.to = 150;
            right.turned = true;
            left.time = right.time = t;
            return {left, right};
        }
        case 10: return {Block(side * 250), FixedBlade(-side * 300, Pick(random, 80, 110))};
        case 11: {
            const int spin = Pick(random, 80, 110);
            return {FixedBlade(-300, spin), FixedBlade(300, spin)};
        }
        default: {
            TrackPiece saw{Kind::Saw, 0, 0};
            saw.turned = side < 0;
            saw.to = -side * 150;
            saw.time = timed(90, 130);
            return {Block(side * 250), saw};
        }
    }
}

LevelLayout Lay(int number, std::uint64_t seed, int attempt, int budget, engine::Random& random) {
    const Difficulty d = DifficultyOf(number);
    LevelLayout layout;
    layout.number = number;
    layout.seed = seed;
    layout.attempt = attempt;
    const int finishUnits = 458 + 10 * Pick(random, 0, 2);
    layout.finishZ = finishUnits * 100;
    layout.water = Chance(random, 25);
    const Kind mine = layout.water ? Kind::WaterPickup : Kind::FirePickup;
    const Kind other = layout.water ? Kind::FirePickup : Kind::WaterPickup;
    std::vector<TrackPiece>& pieces = layout.pieces;
    const auto row = [&](Kind kind, int lane, int z, int count) {
        for (int i = 0; i < count; ++i) pieces.push_back({kind, kLanes[lane], z + kPickupSpacing * i});
    };

    const int startZ = 1400 + 200 * Pick(random, 0, 2);
    row(mine, 2, startZ, 4);
    int lane = 2;                                    // where the safe line runs
    int cursor = startZ + 3 * kPickupSpacing + 100;  // from here the line may change lanes
    int clearFrom = 0;                               // the end of the last obstacle row's sweep
    int rowsToPortal = Pick(random, 2, 4);
    int rowsPlaced = 0;
    int variance = 0;                            // the sum of the rows' squared spreads
    const int lastBack = layout.finishZ - 3600;  // no obstacle within three seconds of the finish line
    // The hardness an even pace has met by z: none at the first pickups, the whole budget at the
    // start of the last fifth.
    const int paceFrom = startZ, paceTo = layout.finishZ * 4 / 5;
    const auto paced = [&](int z) {
        const long long done = std::clamp(z - paceFrom, 0, paceTo - paceFrom);
        return static_cast<int>(budget * done / (paceTo - paceFrom));
    };

    const auto portals = [&](int earliest) {
        const int side = lane < 2 ? -1 : lane > 2 ? 1 : (Chance(random, 50) ? -1 : 1);
        const int to = lane == 2 ? 2 + side : lane;
        const int z = RoundUp(std::max(earliest, cursor + 500 * std::abs(to - lane) + 800));
        if (z > layout.finishZ - 1000) return false;
        TrackPiece gate{Kind::Portals, 0, z};
        // The level's gate on the line's side: Fire stands on the left unless the pair is turned.
        gate.turned = layout.water ? side < 0 : side > 0;
        pieces.push_back(gate);
        lane = to;
        cursor = z + 100;
        return true;
    };

    for (;;) {
        if (rowsToPortal == 0) {
            portals(cursor);
            rowsToPortal = Pick(random, 4, 6);
        }
        // The first two rows are single obstacles: a start to find the rhythm in. A level behind
        // its pace draws a narrow row.
        const bool behind = cursor * 5 <= layout.finishZ * 4 && layout.hardness + kBehindPace < paced(cursor);
        const bool pair = rowsPlaced >= 2 && !behind && Chance(random, d.pairPercent);
        const int pattern = pair ? Pick(random, 10, 12) : PickSingle(random, d, behind);
        std::vector<TrackPiece> obstacles = RowPieces(pattern, random, d);
        int front = INT_MAX, back = INT_MIN;
        std::array<bool, LevelRules::kLaneCount> open{};
        open.fill(true);
        for (const TrackPiece& p : obstacles) {
            const TrackArea a = SweepOf(p);
            front = std::min(front, a.z0);
            back = std::max(back, a.z1);
            for (int l = 0; l < LevelRules::kLaneCount; ++l)
                if (a.x0 < kLanes[l] + kRunnerHalfWidth && kLanes[l] - kRunnerHalfWidth < a.x1)
                    open[static_cast<size_t>(l)] = false;
        }
        std::vector<int> openLanes;
        for (int l = 0; l < LevelRules::kLaneCount; ++l)
            if (open[static_cast<size_t>(l)]) openLanes.push_back(l);
        if (openLanes.empty()) continue;
        // Mostly the opening nearest the line; sometimes any, so the line crosses the track.
        int target = openLanes[static_cast<size_t>(Pick(random, 0, static_cast<int>(openLanes.size()) - 1))];
        if (Chance(random, d.nearPercent))
            for (int l : openLanes)
                if (std::abs(l - lane) < std::abs(target - lane)) target = l;
        const int count = Pick(random, 3, 5);
        const int guide = 100 + kPickupSpacing * (count - 1) + 300 + kPickupHalf;  // the pickups and a gap after them
        const int earliest =
            std::max(clearFrom + LevelRules::kMinClearTrack + 20, cursor + 500 * std::abs(target - lane) + guide);
        const int extra = random.Range(0, d.slack + 1);
        const int anchor = RoundUp(earliest + extra - front);
        if (anchor + back > lastBack) break;
        // The level's budget, spent at an even pace: a row that would overspend it, or run too far
        // ahead of the pace, is drawn again, and the last fifth of the run takes only mild rows, so
        // a run is not lost at its end.
        const int hardness = Hardness(pattern, obstacles, std::abs(target - lane));
        const bool late = (anchor + back) * 5 > layout.finishZ * 4;
        const int allowed = std::min(budget, paced(anchor + back) + kPaceSlack) - layout.hardness;
        if (hardness > kHardestRow || (hardness > kEasiestRow && (hardness > allowed || (late && hardness > kLateRow))))
            continue;
        // The rows' tolls add up to the level's, and so do their variances: a level of many steady
        // rows costs about what its budget says, one of a few chancy ones does not.
        const int spread = Spread(pattern, obstacles, std::abs(target - lane));
        if (spread > kSteadyRow && variance + spread * spread > kLevelSpread) continue;
        variance += spread * spread;
        layout.hardness += hardness;
        layout.hardest = std::max(layout.hardest, hardness);
        layout.rows.push_back({pattern, anchor + front, anchor + back, std::abs(target - lane), hardness});
        for (TrackPiece p : obstacles) {
            p.z += anchor;
            pieces.push_back(p);
        }
        const int lastPickup = RoundDown(anchor + front - 300 - kPickupHalf);
        const int firstPickup = lastPickup - kPickupSpacing * (count - 1);
        row(mine, target, firstPickup, count);
        // Beside the line: another way through the opening, or a row of the other element.
        std::vector<int> beside;
        for (int l = std::max(0, target - 1); l <= std::min(LevelRules::kLaneCount - 1, target + 1); ++l)
            if (l != target) beside.push_back(l);
        const int besideLane = beside[static_cast<size_t>(Pick(random, 0, static_cast<int>(beside.size()) - 1))];
        if (Chance(random, d.trapPercent))
            row(other, besideLane, firstPickup, count);
        else if (open[static_cast<size_t>(besideLane)] && Chance(random, 40))
            row(mine, besideLane, firstPickup + kPickupSpacing, count - 1);
        lane = target;
        cursor = anchor + back + kRunnerHalfWidth;
        clearFrom = anchor + back;
        --rowsToPortal;
        ++rowsPlaced;
    }
    // The run-in to the finish: a last gate and a row to collect.
    if (portals(cursor + 600)) row(mine, lane, cursor + 400, 4);
    return layout;
}

nlohmann::ordered_json Number(int hundredths) {
    if (hundredths % 100 == 0) return hundredths / 100;
    return static_cast<double>(hundredths) / 100.0;
}

nlohmann::ordered_json Seconds(int hundredths) { return static_cast<double>(hundredths) / 100.0; }

// The hardness a level spends (see Hardness), rising slowly from level 13 to level 113, then the
// same.
int BudgetOf(int number) {
    const int rise = std::clamp(number - kFirstRise, 0, kRiseLevels);
    return kFirstBudget + (kLastBudget - kFirstBudget) * rise / kRiseLevels;
}

}  // namespace

LevelLayout LevelGenerator::Plan(int number, std::uint64_t seed) {
    const int budget = BudgetOf(number);
    const auto draw = [&](int attempt) {
        engine::Random random(SeedOf(seed, number, attempt));
        return Lay(number, seed, attempt, budget, random);
    };
    // The first layout near its budget that keeps the rules; the rules are judged only there, as
    // they cost more than drawing.
    LevelLayout hardest;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        LevelLayout layout = draw(attempt);
        if (layout.hardness >= budget - kBudgetShortfall) {
            layout.problems = LevelRules::Problems(RulesPlan(layout));
            if (layout.problems.empty()) return layout;
        } else if (attempt == 0 || layout.hardness > hardest.hardness) {
            hardest = std::move(layout);
        }
    }
    // None is: the hardest one drawn, or else the first that keeps the rules.
    hardest.problems = LevelRules::Problems(RulesPlan(hardest));
    if (hardest.problems.empty()) return hardest;
    LevelLayout layout;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        layout = draw(attempt);
        layout.problems = LevelRules::Problems(RulesPlan(layout));
        if (layout.problems.empty()) break;
    }
    return layout;
}

TrackPlan LevelGenerator::RulesPlan(const LevelLayout& layout) {
    TrackPlan plan;
    plan.finishZ = layout.finishZ;
    plan.halfWidth = kRunnerHalfWidth;
    for (const TrackPiece& p : layout.pieces) {
        if (IsObstacle(p.kind)) {
            plan.obstacles.push_back(SweepOf(p));
        } else if (p.kind == Kind::Portals) {
            const int fire = p.turned ? kGateOffset : -kGateOffset;
            plan.gains.push_back(
                {{fire - kGateHalfWidth, fire + kGateHalfWidth, p.z - kGateHalfDepth, p.z + kGateHalfDepth}, 5});
            plan.gains.push_back(
                {{-fire - kGateHalfWidth, -fire + kGateHalfWidth, p.z - kGateHalfDepth, p.z + kGateHalfDepth}, -5});
        } else {
            const TrackArea area{p.x - kPickupHalf, p.x + kPickupHalf, p.z - kPickupHalf, p.z + kPickupHalf};
            plan.gains.push_back({area, p.kind == Kind::FirePickup ? 2 : -2});
        }
    }
    return plan;
}

nlohmann::ordered_json LevelGenerator::Scene(const LevelLayout& layout) {
    using Json = nlohmann::ordered_json;
    constexpr int kTrackStart = -10, kSegmentLength = 10, kFinaleOffset = 12;
    const int length = layout.finishZ / 100;
    const int end = length + kFinaleOffset;
    Json objects = Json::array();
    objects.push_back({{"id", "runner"}, {"prefab", "prefabs/runner.json"}});
    objects.push_back(
        {{"id", "fog"},
         {"name", "Fog"},
         {"components",
          Json::array({{{"type", "Fog"}, {"color", "#F6C99A"}, {"startDistance", 35}, {"endDistance", 170}}})}});
    objects.push_back({{"id", "track"}, {"name", "Track"}});
    for (int z = kTrackStart, i = 0; z < end; z += kSegmentLength, ++i)
        objects.push_back({{"id", "seg" + std::to_string(i)},
                           {"prefab", "prefabs/track_segment.json"},
                           {"parent", "track"},
                           {"transform", {{"position", {0, 0, z + kSegmentLength / 2}}}}});
    objects.push_back(
        {{"id", "ground"},
         {"name", "Ground"},
         {"tag", "Ground"},
         {"parent", "track"},
         {"transform", {{"position", Json::array({0, 0.1, Number((kTrackStart + end) * 50)})}}},
         {"components",
          Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {8, 0.4, end - kTrackStart}}}})}});

    std::vector<TrackPiece> pieces = layout.pieces;
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const TrackPiece& a, const TrackPiece& b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });
    // A prefab on the track; its id comes first, as in the authored files.
    const auto place = [](const std::string& id, const char* prefab, int x, int z, bool turned) {
        Json transform = {{"position", Json::array({Number(x), 0, Number(z)})}};
        if (turned) transform["rotation"] = {0, 180, 0};
        return Json{{"id", id},
                    {"prefab", std::string("prefabs/") + prefab + ".json"},
                    {"parent", "track"},
                    {"transform", transform}};
    };
    const auto marker = [&](const std::string& of, int x, int z) {
        return Json{{"id", of + "End"},
                    {"name", "End"},
                    {"parent", "track"},
                    {"transform", {{"position", Json::array({Number(x), 0, Number(z)})}}}};
    };
    int fire = 0, water = 0, gates = 0, blocks = 0, blades = 0, pendulums = 0, saws = 0;
    for (const TrackPiece& p : pieces) {
        switch (p.kind) {
            case Kind::FirePickup:
                objects.push_back(place("fire" + std::to_string(fire++), "pickup_fire", p.x, p.z, false));
                break;
            case Kind::WaterPickup:
                objects.push_back(place("water" + std::to_string(water++), "pickup_water", p.x, p.z, false));
                break;
            case Kind::Portals:
                objects.push_back(place("portals" + std::to_string(gates++), "portal_pair", 0, p.z, p.turned));
                break;
            case Kind::Block:
                objects.push_back(place("block" + std::to_string(blocks++), "block", p.x, p.z, false));
                break;
            case Kind::Blade: {
                const std::string id = "blade" + std::to_string(blades++);
                Json fields = {{"rotateTime", Seconds(p.spin)}, {"moveTime", Seconds(p.time)}};
                if (p.slides)
                    fields["endPoint"] = id + "End";
                else
                    fields["movable"] = false;
                Json object = place(id, "obstacle_blade", p.x, p.z, false);
                object["overrides"] = {{"Obstacle1", fields}};
                objects.push_back(object);
                if (p.slides) objects.push_back(marker(id, p.to, p.z));
                break;
            }
            case Kind::Pendulum: {
                Json object = place("pendulum" + std::to_string(pendulums++), "obstacle_pendulum", 0, p.z, false);
                object["overrides"] = {{"Obstacle2", {{"maxAngle", p.angle}, {"animationTime", Seconds(p.time)}}}};
                objects.push_back(object);
                break;
            }
            case Kind::Saw: {
                const std::string id = "saw" + std::to_string(saws++);
                Json object = place(id, "obstacle_saw", 0, p.z, p.turned);
                object["overrides"] = {{"ObstacleSaw", {{"moveTime", Seconds(p.time)}, {"endPosition", id + "End"}}}};
                objects.push_back(object);
                objects.push_back(marker(id, p.to, p.z));
                break;
            }
        }
    }
    objects.push_back(
        {{"id", "finish"},
         {"prefab", "prefabs/finish.json"},
         {"transform", {{"position", {0, 0, length}}}},
         {"overrides", {{"Finale/Finish Track:FinishMain", {{"startPosZ", length + 14}, {"endPosZ", length + 550}}}}}});
    const std::string comment = "Level " + std::to_string(layout.number) + ", built by the level generator (seed " +
                                std::to_string(layout.seed) + ", attempt " + std::to_string(layout.attempt) +
                                "): its rows lead to " + (layout.water ? "Water" : "Fire") + ". Finish line at z " +
                                std::to_string(length) + ".";
    return Json{{"comment", comment}, {"objects", objects}};
}

std::string LevelGenerator::SceneText(int number, std::uint64_t seed) { return Scene(Plan(number, seed)).dump(); }

std::string LevelGenerator::Label(int number) { return "generated:" + std::to_string(number); }

std::string LevelGenerator::Hash(const std::string& sceneText) {
    engine::Fnv1a hash;
    hash.Add(sceneText);
    return hash.Hex();
}
