/*
 * Judges a track plan in integer arithmetic and words each broken rule as a sentence. Obstacle
 * sweeps are merged into rows for the spacing and open-lane checks, while a search over lanes and
 * whole units of track finds what a runner can bring to the finish. The search carries all
 * strengths reachable at a spot as one bit set, so routes that meet there merge instead of
 * multiplying. Nothing is kept between calls, and the plan is only read.
 */
#include "game/LevelRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace LevelRules {
namespace {

// Strengths reachable at a lane, one bit each, offset by a full bar: bit 0 is full Water, bit 20
// no power, bit 40 full Fire.
using Strengths = std::uint64_t;
constexpr int kTopBit = 2 * kFullBar;
constexpr Strengths kAll = (Strengths{1} << (kTopBit + 1)) - 1;

// Shifts the whole set at once, so every strength in it moves by the same amount. Strengths pushed
// past either end gather in the end bit: a gain of 5 takes bit 38 to 43, which becomes bit 40.
// With 41 bits in use, gains up to 23 stay inside the 64-bit word and can still be caught by the
// mask.
Strengths Apply(Strengths s, int amount) {
    if (amount > 0) {
        const Strengths shifted = s << amount;
        return (shifted & kAll) | ((shifted & ~kAll) ? Strengths{1} << kTopBit : 0);
    }
    if (amount < 0) {
        const int by = -amount;
        const Strengths lost = s & ((Strengths{1} << by) - 1);
        return (s >> by) | (lost ? Strengths{1} : 0);
    }
    return s;
}

std::string Units(int hundredths) {
    const int whole = hundredths / 100, part = std::abs(hundredths % 100);
    // Division drops the sign when the whole part is 0, so -50 needs its minus added by hand to
    // read "-0.5". The padding below turns 5 into "0.05" rather than "0.5".
    std::string text = (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (part) text += "." + std::string(part < 10 ? "0" : "") + std::to_string(part);
    while (text.back() == '0' && text.find('.') != std::string::npos) text.pop_back();
    return text;
}

// The rows of obstacles: z spans of sweeps that overlap, merged, with the sweeps of each.
struct Row {
    int z0, z1;
    std::vector<const TrackArea*> areas;
};

// The rows point into plan.obstacles, so the plan must outlive them. Sorting by front edge lets
// one pass do the merging, as a sweep can then only join the last row; sweeps that merely touch
// join too.
std::vector<Row> Rows(const TrackPlan& plan) {
    std::vector<const TrackArea*> sorted;
    for (const TrackArea& a : plan.obstacles) sorted.push_back(&a);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TrackArea* a, const TrackArea* b) { return a->z0 < b->z0; });
    std::vector<Row> rows;
    for (const TrackArea* a : sorted) {
        if (!rows.empty() && a->z0 <= rows.back().z1) {
            // A long sweep may reach further than later ones that start inside it, so the row's
            // end must never move back.
            rows.back().z1 = std::max(rows.back().z1, a->z1);
            rows.back().areas.push_back(a);
        } else {
            rows.push_back({a->z0, a->z1, {a}});
        }
    }
    return rows;
}

}  // namespace

int BestBarAtFinish(const TrackPlan& plan, int& furthest) {
    const int units = std::max(0, (plan.finishZ + 99) / 100);
    const int hw = plan.halfWidth;
    // What each unit of track may meet: obstacles reaching into it, gains centred in it.
    std::vector<std::vector<const TrackArea*>> obstacles(static_cast<size_t>(units));
    std::vector<std::vector<const TrackGain*>> gains(static_cast<size_t>(units));
    for (const TrackArea& o : plan.obstacles) {
        // A generous range: the extra unit on each side absorbs the rounding of the division, and
        // the exact test is left to pass. Clamping keeps the indexes on the track, and an obstacle
        // far outside it gets an empty range.
        const int from = std::max(0, (o.z0 - hw) / 100 - 1), to = std::min(units - 1, (o.z1 + hw) / 100 + 1);
        for (int u = from; u <= to; ++u) obstacles[static_cast<size_t>(u)].push_back(&o);
    }
    for (const TrackGain& g : plan.gains) {
        const int doubled = g.area.z0 + g.area.z1;  // twice the centre
        // Division truncates towards zero, so a centre at -0.5 units (doubled -100) would
        // otherwise be counted in unit 0.
        if (doubled < 0) continue;
        const int u = doubled / 200;
        if (u < units) gains[static_cast<size_t>(u)].push_back(&g);
    }
    // One unit of track from z = u with the runner's centre between x0 and x1: false when it meets
    // an obstacle; otherwise applies what it takes to `s`.
    const auto pass = [&](int u, int x0, int x1, Strengths& s) {
        // A lane change may still be under way at the finish; the units beyond it hold nothing to
        // meet.
        if (u >= units) return true;
        const int z0 = u * 100, z1 = z0 + 100;
        const int left = x0 - hw, right = x1 + hw;
        for (const TrackArea* o : obstacles[static_cast<size_t>(u)])
            if (o->Overlaps(left, right, z0 - hw, z1 + hw)) return false;
        for (const TrackGain* g : gains[static_cast<size_t>(u)])
            if (g->area.x0 < right && left < g->area.x1) s = Apply(s, g->amount);
        return true;
    };
    std::vector<Strengths> reach(static_cast<size_t>(units + 1) * kLaneCount, 0);
    const auto at = [&](int u, int lane) -> Strengths& {
        return reach[static_cast<size_t>(u) * kLaneCount + static_cast<size_t>(lane)];
    };
    at(0, 2) = Strengths{1} << kFullBar;
    furthest = 0;
    // Every move leads to a higher unit, so the strengths at u are complete by the time they are
    // read. Going through the units in another order would lose routes.
    for (int u = 0; u < units; ++u) {
        for (int lane = 0; lane < kLaneCount; ++lane) {
            const Strengths here = at(u, lane);
            if (!here) continue;
            furthest = std::max(furthest, u);
            for (int to = std::max(0, lane - 1); to <= std::min(kLaneCount - 1, lane + 1); ++to) {
                const int length = to == lane ? 1 : kChangeUnits;
                // Neighbouring lanes are 150 apart, so a change moves exactly 30 per unit with no
                // remainder; keeping the lane gives 0.
                const int step = (kLanes[to] - kLanes[lane]) / length;
                // Each move works on its own copy, so gains taken on one branch do not leak into
                // the others.
                Strengths s = here;
                bool safe = true;
                for (int k = 0; k < length && safe; ++k) {
                    const int a = kLanes[lane] + step * k, b = kLanes[lane] + step * (k + 1);
                    safe = pass(u + k, std::min(a, b), std::max(a, b), s);
                }
                // Adds to what other routes already brought here. A change that would end past the
                // finish is stored at the finish.
                if (safe) at(std::min(u + length, units), to) |= s;
            }
        }
    }
    int best = -1;
    // Distance from the no-power bit is the bar, whichever the element: bits 7 and 33 both give
    // 13.
    for (int lane = 0; lane < kLaneCount; ++lane)
        for (int i = 0; i <= kTopBit; ++i)
            if (at(units, lane) & (Strengths{1} << i)) best = std::max(best, std::abs(i - kFullBar));
    if (best >= 0) furthest = units;
    return best;
}

std::vector<std::string> Problems(const TrackPlan& plan) {
    std::vector<std::string> problems;
    if (plan.finishZ < kMinFinish || plan.finishZ > kMaxFinish)
        problems.push_back("the finish line at z " + Units(plan.finishZ) + " is outside 300..480");
    const int hw = plan.halfWidth;
    int clearFrom = 0;
    for (const Row& row : Rows(plan)) {
        if (row.z0 - clearFrom < kMinClearTrack)
            problems.push_back("only " + Units(row.z0 - clearFrom) +
                               " units of clear track before the obstacles at z " + Units(row.z0));
        clearFrom = row.z1;
        // A lane counts as open only when the runner's full width fits past every sweep of the
        // row. The span is widened by 1 at both ends because Overlaps is strict and would miss a
        // sweep without depth.
        const bool open = std::any_of(std::begin(kLanes), std::end(kLanes), [&](int lane) {
            return std::none_of(row.areas.begin(), row.areas.end(), [&](const TrackArea* a) {
                return a->Overlaps(lane - hw, lane + hw, row.z0 - 1, row.z1 + 1);
            });
        });
        if (!open) problems.push_back("the obstacles at z " + Units(row.z0) + " leave no lane open");
    }
    const bool straightBlocked = std::any_of(plan.obstacles.begin(), plan.obstacles.end(),
                                             [&](const TrackArea& a) { return a.Overlaps(-hw, hw, 0, plan.finishZ); });
    if (!straightBlocked) problems.push_back("a runner that never steers reaches the finish");
    for (const TrackGain& g : plan.gains) {
        const int x = (g.area.x0 + g.area.x1) / 2, z = (g.area.z0 + g.area.z1) / 2;
        if (std::abs(x) > kTrackReach || z <= 0 || z >= plan.finishZ)
            problems.push_back("a gain at x " + Units(x) + ", z " + Units(z) + " is off the track");
    }
    int furthest = 0;
    // The furthest value counts whole units, so it is printed without Units. A bar is in
    // twentieths, hence 5% each: 13 reads as 65%.
    const int best = BestBarAtFinish(plan, furthest);
    if (best < 0)
        problems.push_back("no safe path: the furthest any reaches is z " + std::to_string(furthest));
    else if (best < kFullBar)
        problems.push_back("the best bar a safe path brings to the finish is " + std::to_string(best * 5) + "%");
    return problems;
}

}  // namespace LevelRules
