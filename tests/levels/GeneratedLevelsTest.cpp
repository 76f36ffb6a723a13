// The levels past the authored ones: the same number always builds the same level, and every
// generated level keeps the rules the authored ones keep, judged on the level as it plays (its
// obstacles' measured motion), not on the generator's own sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "finale/FinishMain.h"
#include "game/EndlessLevelsProvider.h"
#include "game/LevelGenerator.h"
#include "game/LevelRules.h"
#include "tests/levels/Sweep.h"
#include "tests/support/HeadlessFixture.h"

using engine::Collider;
using engine::SceneObject;

namespace {

constexpr std::uint64_t kShippedSeed = 1;

TEST(LevelGeneratorTest, TheSameNumberBuildsTheSameSceneTwiceAndInAnotherRuntime) {
    for (int number : {13, 14, 99, 212}) {
        const std::string first = LevelGenerator::SceneText(number, kShippedSeed);
        std::string again;
        {
            engine::Runtime runtime;  // a runtime of its own, as a restarted game has
            again = LevelGenerator::SceneText(number, kShippedSeed);
        }
        EXPECT_EQ(first, again) << "level " << number;
        EXPECT_NE(first, LevelGenerator::SceneText(number + 1, kShippedSeed)) << "level " << number + 1;
        EXPECT_NE(first, LevelGenerator::SceneText(number, kShippedSeed + 1)) << "level " << number << ", another seed";
    }
}

// The scene text of a few levels, pinned: a compiler, library or platform that draws or writes
// one number differently changes these (the browser build runs this test too). Pinned again when
// the rows' tolls were measured again and their spread held to a level's share; a change of the
// generator's rules changes them too.
TEST(LevelGeneratorTest, PinnedLevelsHashAsTheyDidWhenTheyWereMade) {
    const std::pair<int, const char*> pinned[] = {
        {13, "3b3093a45fd19104"}, {50, "ec998755b7f16e4f"}, {200, "44a155e1b93186da"}, {1000000, "78d3ce3b31730c5a"}};
    for (const auto& [number, hash] : pinned)
        EXPECT_EQ(LevelGenerator::Hash(LevelGenerator::SceneText(number, kShippedSeed)), hash) << "level " << number;
}

// The generator's own judgement on a wide range, the far numbers included: it never needs its
// last attempt, and the layout that comes back keeps every rule.
TEST(LevelGeneratorTest, EveryLayoutKeepsTheRulesFarBeyondTheTestedRange) {
    std::vector<int> numbers;
    for (int n = 13; n <= 612; ++n) numbers.push_back(n);
    for (int n : {1, 12, 5000, 123456, INT_MAX - 1, INT_MAX}) numbers.push_back(n);
    int mostAttempts = 0;
    for (int n : numbers) {
        const LevelLayout layout = LevelGenerator::Plan(n, kShippedSeed);
        EXPECT_TRUE(layout.problems.empty()) << "level " << n << ": " << layout.problems.front();
        mostAttempts = std::max(mostAttempts, layout.attempt);
    }
    EXPECT_LT(mostAttempts, LevelGenerator::kMaxAttempts / 2);
}

// A level spends its hardness along the run, not all at its start: by the start of each fifth
// (of the way to the last fifth's start) it has met no more than its even share plus two hard
// rows, and the last fifth holds only mild rows.
TEST(LevelGeneratorTest, HardnessIsSpentEvenlyAlongTheRun) {
    for (int n = 13; n <= 212; ++n) {
        const LevelLayout layout = LevelGenerator::Plan(n, kShippedSeed);
        const int lastFifth = layout.finishZ * 4 / 5;
        int met = 0;
        for (const TrackRow& row : layout.rows) {
            met += row.hardness;
            if (row.back > lastFifth) {
                EXPECT_LE(row.hardness, 70)
                    << "level " << n << ": a hard row at z " << row.front / 100 << ", in the last fifth";
                continue;
            }
            const int evenShare = static_cast<int>(static_cast<long long>(layout.hardness) * row.back / lastFifth);
            EXPECT_LE(met, evenShare + 500) << "level " << n << ": row at z " << row.front / 100 << " runs ahead";
        }
        EXPECT_EQ(met, layout.hardness) << "level " << n;
    }
}

// The rules themselves, on small hand-made plans.
TEST(LevelRulesTest, ABrokenPlanIsNamedForEachRuleItBreaks) {
    const auto plan = [] {
        TrackPlan p;
        p.finishZ = 30800;
        for (int i = 0; i < 12; ++i) p.gains.push_back({{-55, 55, 2000 + 200 * i - 55, 2000 + 200 * i + 55}, 2});
        p.obstacles.push_back({-100, 100, 5000, 5100});  // a post in the middle
        return p;
    };
    EXPECT_TRUE(LevelRules::Problems(plan()).empty());
    struct Case {
        const char* broken;
        void (*breakIt)(TrackPlan&);
        const char* says;
    };
    const Case cases[] = {
        {"finish too far", [](TrackPlan& p) { p.finishZ = 48100; }, "outside 300..480"},
        {"crowded",
         [](TrackPlan& p) {
             p.obstacles.push_back({200, 300, 5900, 6000});
         },
         "only 8 units of clear track"},
        {"closed row",
         [](TrackPlan& p) {
             p.obstacles.push_back({-500, 500, 5000, 5100});
         },
         "leave no lane open"},
        {"straight open",
         [](TrackPlan& p) {
             p.obstacles = {{200, 500, 5000, 5100}};
         },
         "never steers"},
        {"off the track",
         [](TrackPlan& p) {
             p.gains.push_back({{345, 455, 9000, 9100}, 2});
         },
         "off the track"},
        {"bar short", [](TrackPlan& p) { p.gains.resize(8); }, "brings to the finish is 80%"},
        {"no way",
         [](TrackPlan& p) {
             p.obstacles.push_back({-500, 500, 9000, 9100});
         },
         "no safe path"},
    };
    for (const Case& c : cases) {
        TrackPlan p = plan();
        c.breakIt(p);
        const std::vector<std::string> problems = LevelRules::Problems(p);
        const bool named = std::any_of(problems.begin(), problems.end(),
                                       [&](const std::string& s) { return s.find(c.says) != std::string::npos; });
        EXPECT_TRUE(named) << c.broken << ": " << (problems.empty() ? "no problem found" : problems.front());
    }
}

using levels_tests::Furthest;
using levels_tests::Sweep;

// In hundredths, rounded outwards.
TrackArea Outwards(float x0, float x1, float z0, float z1) {
    const auto down = [](float v) { return static_cast<int>(std::floor(v * 100.0f)); };
    const auto up = [](float v) { return static_cast<int>(std::ceil(v * 100.0f)); };
    return {down(x0), up(x1), down(z0), up(z1)};
}

bool Covers(std::vector<std::pair<float, float>> spans, float from, float to) {
    std::sort(spans.begin(), spans.end());
    float reached = from;
    for (const auto& s : spans) {
        if (s.first > reached + 0.01f) break;
        reached = std::max(reached, s.second);
    }
    return reached >= to - 0.01f;
}

// Generated level n played as the game plays it: the shipped main scene, its provider asked for
// the level, then left to idle before the first tap while the obstacles go through their motions.
class GeneratedLevelTest : public testing_support::HeadlessFixture, public testing::WithParamInterface<int> {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
        EndlessLevelsProvider* provider = nullptr;
        for (size_t i = 0; i < Scenes().GetSceneAt(0).RootCount() && !provider; ++i)
            provider = Scenes().GetSceneAt(0).Root(i).GetComponentInChildren<EndlessLevelsProvider>(true);
        ASSERT_NE(provider, nullptr) << "the main scene plays no generated levels";
        provider->PlayGeneratedLevel(GetParam());
        StepSeconds(1.0f, kFrame);
        ASSERT_EQ(Scenes().SceneCount(), 2);
        level = &Scenes().GetSceneAt(1);
        ASSERT_EQ(level->Path(), LevelGenerator::Label(GetParam()));
        for (size_t i = 0; i < level->ObjectCount(); ++i) {
            SceneObject& o = level->ObjectAt(i);
            if (!o.ActiveInHierarchy()) continue;
            o.GetComponents(colliders);
            if (auto* c = o.GetComponent<engine::CharacterController>()) runner = c;
        }
        std::erase_if(colliders, [](Collider* c) { return !c->Enabled(); });
        for (Collider* c : colliders)
            if (c->Owner().CompareTag("Finish")) finishLines.push_back(c);
        ASSERT_NE(runner, nullptr) << "no runner";
        ASSERT_EQ(finishLines.size(), 1u);
        finish = finishLines.front()->GetBounds().center.z;
    }

    // The level as the rules see it, from what the scene shows over a whole cycle of motion.
    TrackPlan MeasuredPlan() {
        TrackPlan plan;
        plan.finishZ = static_cast<int>(std::lround(finish * 100.0f));
        plan.halfWidth = static_cast<int>(std::ceil(runner->Radius() * 100.0f));
        std::vector<Collider*> deadly;
        for (Collider* c : colliders) {
            const std::string& tag = c->Owner().Tag();
            const int amount = tag == "Fire"          ? 2
                               : tag == "Water"       ? -2
                               : tag == "PortalFire"  ? 5
                               : tag == "PortalWater" ? -5
                                                      : 0;
            const engine::Bounds b = c->GetBounds();
            if (amount) plan.gains.push_back({Outwards(b.Min().x, b.Max().x, b.Min().z, b.Max().z), amount});
            if (c->Owner().CompareTag("Obstacle")) deadly.push_back(c);
        }
        const float reach = runner->Center().y + runner->Height() / 2;
        std::vector<Sweep> sweeps(deadly.size());
        const int frames = static_cast<int>(std::ceil((levels_tests::ObstacleCycle(*level) + 0.2f) / kFrame));
        for (int f = 0; f <= frames; ++f) {
            for (size_t i = 0; i < deadly.size(); ++i)
                if (Furthest(*deadly[i], {0, -1, 0}).y < reach) sweeps[i].Add(*deadly[i]);
            Step(1, kFrame);
        }
        for (const Sweep& s : sweeps)
            if (!s.Empty()) plan.obstacles.push_back(Outwards(s.cx0 - s.ex, s.cx1 + s.ex, s.cz0 - s.ez, s.cz1 + s.ez));
        return plan;
    }

    engine::Scene* level = nullptr;
    engine::CharacterController* runner = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Collider*> finishLines;
    float finish = 0;
};

TEST_P(GeneratedLevelTest, KeepsTheRulesOfTheAuthoredLevels) {
    const engine::Vector3 start = runner->GetTransform().Position();
    EXPECT_NEAR(start.x, 0, 0.01f);
    EXPECT_NEAR(start.z, 0, 0.01f);
    std::vector<FinishMain*> finishTracks;
    for (size_t i = 0; i < level->ObjectCount(); ++i)
        if (auto* t = level->ObjectAt(i).GetComponent<FinishMain>()) finishTracks.push_back(t);
    ASSERT_EQ(finishTracks.size(), 1u);
    EXPECT_FLOAT_EQ(finishTracks[0]->startPosZ, finish + 14);
    EXPECT_FLOAT_EQ(finishTracks[0]->endPosZ, finish + 550);

    // Solid track with rails from the start to the boss's spot, "Ground" along the whole run.
    std::vector<std::pair<float, float>> surface, leftRail, rightRail, ground;
    for (Collider* c : colliders) {
        const engine::Bounds b = c->GetBounds();
        const std::pair<float, float> span{b.Min().z, b.Max().z};
        const bool acrossTrack = b.Min().x <= -3.99f && b.Max().x >= 3.99f;
        if (c->Owner().CompareTag("Ground") && c->IsTrigger() && acrossTrack && b.Min().y <= 0.0f && b.Max().y > 0.0f)
            ground.push_back(span);
        if (c->IsTrigger()) continue;
        if (acrossTrack && std::fabs(b.Max().y) < 0.05f) surface.push_back(span);
        const bool rail = b.Max().y > runner->StepOffset();
        if (rail && b.Max().x <= -3.95f) leftRail.push_back(span);
        if (rail && b.Min().x >= 3.95f) rightRail.push_back(span);
    }
    EXPECT_TRUE(Covers(surface, 0, finish + 12)) << "track surface";
    EXPECT_TRUE(Covers(leftRail, 0, finish)) << "left rail";
    EXPECT_TRUE(Covers(rightRail, 0, finish)) << "right rail";
    EXPECT_TRUE(Covers(ground, 0, finish)) << "ground volume";

    // Finish range, clear track and an open lane at every row, gains on the track, a runner
    // that never steers stopped, and a careful path with a full bar.
    for (const std::string& problem : LevelRules::Problems(MeasuredPlan())) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Numbers, GeneratedLevelTest, testing::Range(13, 213),
                         [](const testing::TestParamInfo<int>& test) { return "level" + std::to_string(test.param); });

}  // namespace
