// The bot on scratch levels of the game's own track objects, watched frame by frame from the
// outside: where the runner's capsule went against the obstacles' and the gains' boxes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/SceneSearch.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/GameC.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "tests/bot/BotFixture.h"

namespace {

using bot_testing::Placement;

// Blocks to weave round, each kind of moving obstacle, and rows of Fire pickups off the middle.
const std::vector<Placement> kCourse = {
    {"block", -2.5f, 15},
    {"pickup_fire", 2.0f, 22},
    {"pickup_fire", 2.0f, 24},
    {"pickup_fire", 2.0f, 26},
    {"block", 2.5f, 34},
    {"pickup_fire", -2.0f, 40},
    {"pickup_fire", -2.0f, 42},
    {"obstacle_blade", -2.5f, 52},
    {"obstacle_saw", 0.0f, 64},
    {"obstacle_pendulum", 0.0f, 76},
    {"block", 0.0f, 88},
    {"pickup_fire", 2.5f, 96},
    {"block", -2.5f, 104},
    {"block", 2.5f, 112},
    {"obstacle_blade", -2.5f, 122},
};

// PlayThrough fills one of these per run. Obstacles are keyed by name and whole z, so a moving
// obstacle touched at z 52 and again at z 53 makes two entries, while gains are keyed by address,
// so a pickup overlapped for several frames counts once. The addresses are counted and not
// followed, as their objects may be gone by then.
struct Watch {
    int obstacleFrames = 0;                      // frames in which the runner touched an obstacle
    std::set<std::string> obstacles;             // which ones
    std::set<const engine::SceneObject*> gains;  // gains touched (or taken)
    int gainCount = 0;
    float widest = 0.0f;  // farthest the runner went from the middle
    bool lost = false;    // the runner died
};

class BotSteeringTest : public testing_support::HeadlessFixture {
protected:
    // The screen size is set through a static call, so the sizes chosen by the other-screens test
    // are put back here for whatever runs next.
    ~BotSteeringTest() override { engine::Screen::SetSize(450, 800); }

    // The order matters: the levels must be on disk before the content root points at them, and
    // the build list must be read before scene 0 can be loaded from it. The bot is started last,
    // on the runtime of the moment, so a test that loops calls RestartRuntime first and Launch
    // again after it. The folder is held in content_ because it has to outlive this call.
    void Launch(const std::vector<Placement>& course, Bot::Skill skill, std::uint64_t seed) {
        const std::vector<std::string> levels{bot_testing::ScratchLevel(course)};
        content_ = std::make_unique<bot_testing::ScratchContent>(levels);
        SetContentRoot(content_->Path());
        Scenes().LoadBuildList();
        Scenes().LoadSceneNow(0);
        Bot::Settings settings;
        settings.skill = skill;
        settings.seed = seed;
        Runtime().GetSystem<Bot>().Play(settings);
    }

    // Plays in frames of `dt` until the runner nears the end of the track (or 40 s pass), noting
    // every frame what its capsule's box overlaps.
    Watch PlayThrough(float trackEnd, float dt = 1.0f / 60.0f) {
        Watch watch;
        std::vector<engine::Ref<engine::Collider>> colliders;
        engine::Ref<engine::SceneObject> runner;
        bool ended = false;
        GameC* game = GameC::Instance();
        // The handler writes to locals of this function, so it must be unsubscribed before the
        // function returns. The loop therefore leaves by break or by its condition, and has no
        // return inside.
        const auto token = game->OnLevelEnd.Subscribe([&](bool won) {
            ended = true;
            watch.lost = !won;
        });
        // The limit is in game time, not in frames: 40 s is about 2400 frames at 1/60 s, 1200 at
        // 1/30 s and 5760 at 1/144 s.
        for (int frame = 0; frame < static_cast<int>(40.0f / dt) && !ended; ++frame) {
            // Overlaps are sampled once per frame, after the step, so a contact that begins and
            // ends within one frame is seen only if it left a pickup inactive.
            Step(1, dt);
            // The runner does not exist until the level has loaded, so frames pass unrecorded
            // until its PlayerMovement turns up. The colliders are gathered in that same frame,
            // while the pickups are still untouched.
            if (!runner) {
                PlayerMovement* movement = FindInScenes<PlayerMovement>(Scenes());
                if (!movement) continue;
                runner = &movement->Owner();
                for (int s = 0; s < Scenes().SceneCount(); ++s)
                    for (size_t i = 0; i < Scenes().GetSceneAt(s).ObjectCount(); ++i)
                        if (auto* c = Scenes().GetSceneAt(s).ObjectAt(i).GetComponent<engine::Collider>())
                            if (c->IsTrigger() && c->Owner().Tag() != "Untagged") colliders.push_back(c);
                // Fixed before the run begins, so pickups taken later do not lower the number the
                // tests compare against.
                for (const auto& c : colliders)
                    if (c->Owner().Tag() != "Obstacle") ++watch.gainCount;
            }
            if (!runner) break;  // the level is gone
            const engine::Vector3 p = runner->GetTransform().Position();
            const auto* capsule = runner->GetComponent<engine::CharacterController>();
            const float r = capsule->Radius();
            watch.widest = std::max(watch.widest, std::abs(p.x));
            bool touching = false;
            for (const auto& ref : colliders) {
                // The reference is empty once the collider has been destroyed, hence the check
                // before each use.
                engine::Collider* c = ref.Get();
                if (!c) continue;
                const bool isObstacle = c->Owner().Tag() == "Obstacle";
                // A pickup can be switched off by the very step that touched it, before the
                // overlap test below sees it. An inactive gain is therefore counted as taken,
                // while an inactive obstacle cannot be touched and is skipped.
                if (!c->Owner().ActiveInHierarchy()) {
                    if (!isObstacle) watch.gains.insert(&c->Owner());  // taken
                    continue;
                }
                const engine::Bounds b = c->GetBounds();
                // The capsule is treated as an upright box: r to each side in x and z, and from
                // the feet at p.y up to p.y + Height. The comparisons are strict, so faces that
                // just meet do not count: with r = 0.5 and the runner at x = 0, a box starting at
                // x = 0.5 is not touched.
                const bool overlap = b.Min().x < p.x + r && b.Max().x > p.x - r && b.Min().z < p.z + r &&
                                     b.Max().z > p.z - r && b.Min().y < p.y + capsule->Height() && b.Max().y > p.y;
                if (!overlap) continue;
                if (isObstacle) {
                    touching = true;
                    watch.obstacles.insert(c->Owner().Name() + " at z " + std::to_string(static_cast<int>(b.center.z)));
                } else {
                    watch.gains.insert(&c->Owner());
                }
            }
            // One frame counts once, however many obstacles overlap in it.
            if (touching) ++watch.obstacleFrames;
            if (p.z > trackEnd) break;
        }
        game->OnLevelEnd.Unsubscribe(token);
        EXPECT_TRUE(ended || runner) << "the level did not load";
        return watch;
    }

    std::unique_ptr<bot_testing::ScratchContent> content_;
};

// Obstacles allow no contact at all, but one pickup may be missed, since a line that avoids the
// blocks need not pass through each of them. Several seeds are played so that the result does not
// hang on one sequence of the bot's choices.
TEST_F(BotSteeringTest, AGoodPlayerWeavesPastEveryObstacleAndThroughThePickupsOnItsWay) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RestartRuntime();
        Launch(kCourse, Bot::Skill::Good, seed);
        const Watch watch = PlayThrough(135.0f);
        EXPECT_EQ(watch.obstacleFrames, 0);
        EXPECT_FALSE(watch.lost);
        for (const std::string& name : watch.obstacles) ADD_FAILURE() << "touched " << name;
        EXPECT_GE(static_cast<int>(watch.gains.size()), watch.gainCount - 1) << "of " << watch.gainCount << " pickups";
        // Guards against an empty success: the runner must really have left the middle of the
        // track by more than 1.5.
        EXPECT_GT(watch.widest, 1.5f);
    }
}

TEST_F(BotSteeringTest, AGoodPlayerWeavesAsWellOnOtherScreensAndAtOtherFrameRates) {
    struct Case {
        int width, height;
        float dt;
    };
    // One tall screen with coarse frames and one screen wider than tall with fine frames. The size
    // is set after the restart and before Launch, so the bot plays on it from its first frame.
    for (const Case c : {Case{1080, 2340, 1 / 30.0f}, Case{1440, 1080, 1 / 144.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + " px wide, frames of " + std::to_string(c.dt) + " s");
        RestartRuntime();
        engine::Screen::SetSize(c.width, c.height);
        Launch(kCourse, Bot::Skill::Good, 1);
        const Watch watch = PlayThrough(135.0f, c.dt);
        EXPECT_EQ(watch.obstacleFrames, 0);
        EXPECT_FALSE(watch.lost);
        EXPECT_GE(static_cast<int>(watch.gains.size()), watch.gainCount - 1) << "of " << watch.gainCount << " pickups";
        EXPECT_GT(watch.widest, 1.5f);
    }
}

// Fire pickups on the Water gate's side, the gate pair, then Water and Fire pickups side by side
// and Water pickups down the middle: a player of Fire takes the Fire gate and only Fire gains.
TEST_F(BotSteeringTest, AGoodPlayerTakesTheGatesAndPickupsOfItsPowerAndLeavesTheOthers) {
    const std::vector<Placement> course = {
        {"pickup_fire", 2.0f, 15},   {"pickup_fire", 2.0f, 17},   {"pickup_fire", 2.0f, 19}, {"portal_pair", 0.0f, 30},
        {"pickup_water", -2.0f, 42}, {"pickup_water", -2.0f, 44}, {"pickup_fire", 2.0f, 42}, {"pickup_fire", 2.0f, 44},
        {"pickup_water", 0.0f, 56},  {"pickup_water", 0.0f, 58},
    };
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RestartRuntime();
        Launch(course, Bot::Skill::Good, seed);
        const Watch watch = PlayThrough(80.0f);
        EXPECT_FALSE(watch.lost);
        const Player* player = FindComponent<Player>("Runner");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->CurrentPower(), PowerType::Fire);
        // The sum is 0.75, at 0.1 a pickup and 0.25 for the gate. The tolerance of 0.001 is far
        // below one pickup, so a missed Fire pickup shows up here.
        EXPECT_NEAR(player->CurrentPowerValue(), 0.3f + 0.25f + 0.2f, 1e-3f);  // three, the gate, two
    }
}

// The counterpart of the tests above: it shows that the course can be failed and that skill makes
// the difference. Contacts and losses are added over three seeds, because a single poor run may
// get through by luck.
TEST_F(BotSteeringTest, APoorPlayerRunsIntoObstaclesOnTheSameCourse) {
    int touched = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        RestartRuntime();
        Launch(kCourse, Bot::Skill::Poor, seed);
        const Watch watch = PlayThrough(135.0f);
        touched += static_cast<int>(watch.obstacles.size()) + (watch.lost ? 1 : 0);
    }
    EXPECT_GT(touched, 0);
}

}  // namespace
