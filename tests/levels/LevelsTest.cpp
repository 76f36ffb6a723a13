#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/BuildList.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "finale/FinishMain.h"
#include "game/SceneLevelsProvider.h"
#include "tests/levels/Sweep.h"
#include "tests/support/HeadlessFixture.h"

using engine::Bounds;
using engine::Collider;
using engine::SceneObject;

namespace {

using levels_tests::Area;
using levels_tests::Furthest;
using levels_tests::Sweep;

Area FromAbove(const Bounds& b) { return {b.Min().x, b.Max().x, b.Min().z, b.Max().z}; }

// A pickup or a gate: where it is touched and what it gives, in twentieths of a full bar, Fire
// positive and Water negative (a pickup gives 0.1, a gate 0.25).
struct Gain {
    Area area;
    int amount;
};

constexpr int kFullBar = 20;

int GainOf(const std::string& tag) {
    if (tag == "Fire") return 2;
    if (tag == "Water") return -2;
    if (tag == "PortalFire") return 5;
    if (tag == "PortalWater") return -5;
    return 0;
}

// Lengths of track along z covered by a set of intervals, merged.
std::vector<std::pair<float, float>> Merge(std::vector<std::pair<float, float>> spans, float tolerance) {
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<float, float>> merged;
    for (const auto& s : spans) {
        if (!merged.empty() && s.first <= merged.back().second + tolerance)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    return merged;
}

bool Covers(const std::vector<std::pair<float, float>>& spans, float from, float to) {
    for (const auto& s : Merge(spans, 0.01f))
        if (s.first <= from + 0.01f && s.second >= to - 0.01f) return true;
    return false;
}

std::string Describe(const std::vector<std::pair<float, float>>& spans) {
    std::ostringstream out;
    for (const auto& s : Merge(spans, 0.01f)) out << " [" << s.first << ", " << s.second << "]";
    return out.str();
}

// Whether a careful player can reach the finish with a full bar. The lane model: lanes at
// x = -3, -1.5, 0, 1.5, 3; the runner, as wide as its controller, starts in the middle lane with
// no power and in every unit of track either keeps its lane or begins a change to a neighbouring
// lane, which carries it across steadily over the next five units (so at most two lanes per ten
// units). It must never overlap an obstacle's sweep; it takes a pickup or gate whose trigger it
// overlaps in the unit of track that holds the object's centre. The power is the game's single
// balance: gains of the other element subtract, and the strength stays within a full bar.
class LaneModel {
public:
    static constexpr float kLanes[] = {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f};
    static constexpr int kLaneCount = 5;
    static constexpr int kChangeUnits = 5;

    LaneModel(float finishZ, float runnerHalfWidth, std::vector<Area> obstacleAreas, std::vector<Gain> gainAreas)
        : units(static_cast<int>(std::ceil(finishZ))),
          halfWidth(runnerHalfWidth),
          obstacles(std::move(obstacleAreas)),
          gains(std::move(gainAreas)) {
        std::sort(gains.begin(), gains.end(),
                  [](const Gain& a, const Gain& b) { return a.area.z0 + a.area.z1 < b.area.z0 + b.area.z1; });
    }

    // The strengths (offset by a full bar: 0 is full Water, 40 full Fire) reachable at each lane.
    using Strengths = std::bitset<2 * kFullBar + 1>;

    // True when some safe path ends with a full bar; `furthest` is the last unit reached safely.
    bool FullBarReachable(int& furthest, int& bestAtFinish) const {
        std::vector<std::vector<Strengths>> reach(static_cast<size_t>(units + 1), std::vector<Strengths>(kLaneCount));
        reach[0][2].set(kFullBar);
        furthest = 0;
        for (int u = 0; u < units; ++u) {
            for (int lane = 0; lane < kLaneCount; ++lane) {
                const Strengths& here = reach[static_cast<size_t>(u)][static_cast<size_t>(lane)];
                if (here.none()) continue;
                furthest = std::max(furthest, u);
                for (int to = lane - 1; to <= lane + 1; ++to) {
                    if (to < 0 || to >= kLaneCount) continue;
                    const int length = to == lane ? 1 : kChangeUnits;
                    Strengths s = here;
                    bool safe = true;
                    for (int k = 0; k < length && safe; ++k) {
                        const float a = kLanes[lane] + (kLanes[to] - kLanes[lane]) * k / length;
                        const float b = kLanes[lane] + (kLanes[to] - kLanes[lane]) * (k + 1) / length;
                        safe = Pass(u + k, std::min(a, b), std::max(a, b), s);
                    }
                    if (safe) reach[static_cast<size_t>(std::min(u + length, units))][static_cast<size_t>(to)] |= s;
                }
            }
        }
        bestAtFinish = -1;
        for (const Strengths& s : reach[static_cast<size_t>(units)])
            for (size_t i = 0; i < s.size(); ++i)
                if (s.test(i)) bestAtFinish = std::max(bestAtFinish, std::abs(static_cast<int>(i) - kFullBar));
        if (bestAtFinish >= 0) furthest = units;
        return bestAtFinish == kFullBar;
    }

private:
    // One unit of track from z = unit with the runner's centre between x0 and x1: false when it
    // meets an obstacle; otherwise applies what it takes to `s`.
    bool Pass(int unit, float x0, float x1, Strengths& s) const {
        const float z0 = static_cast<float>(unit), z1 = z0 + 1.0f;
        const float left = x0 - halfWidth, right = x1 + halfWidth;
        for (const Area& o : obstacles)
            if (o.Overlaps(left, right, z0 - halfWidth, z1 + halfWidth)) return false;
        for (const Gain& g : gains) {
            const float centre = (g.area.z0 + g.area.z1) / 2;
            if (centre < z0 || centre >= z1 || g.area.x0 >= right || left >= g.area.x1) continue;
            Strengths next;
            for (int i = 0; i <= 2 * kFullBar; ++i)
                if (s.test(static_cast<size_t>(i)))
                    next.set(static_cast<size_t>(std::clamp(i + g.amount, 0, 2 * kFullBar)));
            s = next;
        }
        return true;
    }

    int units;
    float halfWidth;
    std::vector<Area> obstacles;
    std::vector<Gain> gains;
};

int LevelCount() { return engine::BuildList::Load(ELEMENT_RUN_CONTENT_DIR).Count() - 1; }

// Every level of the build list, loaded beside the main scene as the game plays a level and left
// to idle before the first tap while its obstacles go through their motions.
class LevelsTest : public testing_support::HeadlessFixture, public testing::WithParamInterface<int> {
protected:
    static constexpr float kFrame = 0.02f;
    static constexpr float kTrackHalfWidth = 4.0f;
    static constexpr float kMinClearTrack = 12.0f;  // of obstacle-free track before each obstacle

    void SetUp() override {
        Scenes().LoadBuildList();
        path = Scenes().ScenePathByBuildIndex(GetParam());
        Scenes().LoadSceneNow(0);
        Scenes().LoadSceneNow(path, engine::LoadSceneMode::Additive);
        SceneLevelsProvider* provider = nullptr;
        for (size_t i = 0; i < Scenes().GetSceneAt(0).RootCount() && !provider; ++i)
            provider = Scenes().GetSceneAt(0).Root(i).GetComponentInChildren<SceneLevelsProvider>(true);
        ASSERT_NE(provider, nullptr);
        provider->PlayTestScene();
        StepSeconds(1.0f, kFrame);  // the game loads the level afresh as it starts
        ASSERT_EQ(Scenes().SceneCount(), 2);
        level = &Scenes().GetSceneAt(1);
        ASSERT_EQ(level->Path(), path);
        for (size_t i = 0; i < level->ObjectCount(); ++i) {
            SceneObject& o = level->ObjectAt(i);
            if (!o.ActiveInHierarchy()) continue;
            o.GetComponents(colliders);
            if (auto* c = o.GetComponent<engine::CharacterController>()) runner = c;
        }
        colliders.erase(std::remove_if(colliders.begin(), colliders.end(), [](Collider* c) { return !c->Enabled(); }),
                        colliders.end());
        for (Collider* c : colliders)
            if (c->Owner().CompareTag("Finish")) finishLines.push_back(c);
        ASSERT_NE(runner, nullptr) << "no runner";
    }

    // Where each deadly collider reaches over a whole cycle, counting only the poses low enough
    // to touch the runner.
    std::vector<Area> ObstacleSweeps() {
        std::vector<Collider*> deadly;
        for (Collider* c : colliders)
            if (c->Owner().CompareTag("Obstacle")) deadly.push_back(c);
        const float reach = runner->Center().y + runner->Height() / 2;
        std::vector<Sweep> sweeps(deadly.size());
        const int frames = static_cast<int>(std::ceil((levels_tests::ObstacleCycle(*level) + 0.2f) / kFrame));
        for (int f = 0; f <= frames; ++f) {
            for (size_t i = 0; i < deadly.size(); ++i)
                if (Furthest(*deadly[i], {0, -1, 0}).y < reach) sweeps[i].Add(*deadly[i]);
            Step(1, kFrame);
        }
        std::vector<Area> covered;
        for (const Sweep& s : sweeps)
            if (!s.Empty()) covered.push_back(s.Covered());
        return covered;
    }

    // Where the runner meets the finish line's trigger.
    float FinishZ() const { return finishLines.front()->GetBounds().center.z; }

    std::string path;
    engine::Scene* level = nullptr;
    engine::CharacterController* runner = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Collider*> finishLines;
};

TEST(LevelsBuildList, NamesTheMainSceneAndAtLeastTwelveLevels) {
    const engine::BuildList list = engine::BuildList::Load(ELEMENT_RUN_CONTENT_DIR);
    EXPECT_EQ(list.PathOf(0), "scenes/main.json");
    EXPECT_GE(list.Count() - 1, 12);
}

// The runner at the origin, one finish line 25 to 40 seconds of running away, with the finish
// track measured from it.
TEST_P(LevelsTest, RunsFromTheOriginToOneFinishLine) {
    const engine::Vector3 start = runner->GetTransform().Position();
    EXPECT_NEAR(start.x, 0, 0.01f);
    EXPECT_NEAR(start.z, 0, 0.01f);
    ASSERT_EQ(finishLines.size(), 1u);
    const float finish = FinishZ();
    EXPECT_GE(finish, 300.0f);
    EXPECT_LE(finish, 480.0f);
    std::vector<FinishMain*> finishTracks;
    for (size_t i = 0; i < level->ObjectCount(); ++i)
        if (auto* t = level->ObjectAt(i).GetComponent<FinishMain>()) finishTracks.push_back(t);
    ASSERT_EQ(finishTracks.size(), 1u);
    EXPECT_FLOAT_EQ(finishTracks[0]->startPosZ, finish + 14);
    EXPECT_FLOAT_EQ(finishTracks[0]->endPosZ, finish + 550);
}

// Solid ground the whole way from the start to the finish track, rails on both sides, and the
// ground's trigger volume on its surface all along.
TEST_P(LevelsTest, TrackAndGroundVolumeReachTheFinish) {
    ASSERT_EQ(finishLines.size(), 1u);
    const float finish = FinishZ();
    std::vector<std::pair<float, float>> surface, leftRail, rightRail, ground;
    for (Collider* c : colliders) {
        const Bounds b = c->GetBounds();
        const std::pair<float, float> span{b.Min().z, b.Max().z};
        const bool acrossTrack = b.Min().x <= -kTrackHalfWidth + 0.01f && b.Max().x >= kTrackHalfWidth - 0.01f;
        if (c->Owner().CompareTag("Ground") && c->IsTrigger() && acrossTrack && b.Min().y <= 0.0f && b.Max().y > 0.0f)
            ground.push_back(span);
        if (c->IsTrigger()) continue;
        if (acrossTrack && std::fabs(b.Max().y) < 0.05f) surface.push_back(span);
        // A rail stands taller than the runner can step up.
        const bool rail = b.Max().y > runner->StepOffset();
        if (rail && b.Max().x <= -kTrackHalfWidth + 0.05f) leftRail.push_back(span);
        if (rail && b.Min().x >= kTrackHalfWidth - 0.05f) rightRail.push_back(span);
    }
    // The boss stands on the finish track 12 units beyond the line.
    EXPECT_TRUE(Covers(surface, 0, finish + 12)) << "track surface:" << Describe(surface);
    EXPECT_TRUE(Covers(leftRail, 0, finish)) << "left rail:" << Describe(leftRail);
    EXPECT_TRUE(Covers(rightRail, 0, finish)) << "right rail:" << Describe(rightRail);
    EXPECT_TRUE(Covers(ground, 0, finish)) << "ground volume:" << Describe(ground);
}

// Level 1 has no obstacle; every later one has some, across the straight-ahead line of a runner
// that never steers, each with clear track before it to read its motion, and a safe path that
// still collects a full bar.
TEST_P(LevelsTest, CarefulPlayerReachesTheFinishWithAFullBar) {
    ASSERT_EQ(finishLines.size(), 1u);
    const float finish = FinishZ();
    const float halfWidth = runner->Radius();
    std::vector<Gain> gains;
    for (Collider* c : colliders)
        if (int amount = GainOf(c->Owner().Tag())) gains.push_back({FromAbove(c->GetBounds()), amount});
    const std::vector<Area> sweeps = ObstacleSweeps();

    if (GetParam() == 1) {
        EXPECT_TRUE(sweeps.empty()) << "level 1 teaches steering without obstacles";
    } else {
        EXPECT_FALSE(sweeps.empty());
        const bool straightBlocked = std::any_of(
            sweeps.begin(), sweeps.end(), [&](const Area& a) { return a.Overlaps(-halfWidth, halfWidth, 0, finish); });
        EXPECT_TRUE(straightBlocked) << "a runner that never steers reaches the finish";
    }
    // Obstacles side by side across the track make one row.
    std::vector<std::pair<float, float>> spans;
    spans.reserve(sweeps.size());
    for (const Area& a : sweeps) spans.emplace_back(a.z0, a.z1);
    float clearFrom = 0;
    for (const auto& row : Merge(spans, 0)) {
        EXPECT_GE(row.first - clearFrom, kMinClearTrack) << "obstacles crowd the track before z " << row.first;
        clearFrom = row.second;
    }

    int furthest = 0, best = 0;
    const bool winnable = LaneModel(finish, halfWidth, sweeps, gains).FullBarReachable(furthest, best);
    if (best < 0)
        ADD_FAILURE() << "no safe path: the furthest any reaches is z " << furthest;
    else
        EXPECT_TRUE(winnable) << "the best bar a safe path brings to the finish is "
                              << best / static_cast<float>(kFullBar);
}

INSTANTIATE_TEST_SUITE_P(BuildList, LevelsTest, testing::Range(1, LevelCount() + 1),
                         [](const testing::TestParamInfo<int>& test) { return "level" + std::to_string(test.param); });

}  // namespace
