// The runner's power balance, bars and title, its death and its finish, on the shipped prefab.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "finale/FinaleController.h"
#include "tests/player/PlayerFixture.h"

namespace {

using engine::Vector3;

// Degrees between two orientations.
float AngleBetween(engine::Quaternion a, engine::Quaternion b) {
    // A quaternion and its negative are the same orientation, hence the absolute value. Rounding
    // can lift the dot product of two unit quaternions a little above 1, where acos gives NaN,
    // hence the limit. For a turn of 30 degrees the dot is cos 15 and the doubled angle gives 30
    // back.
    const float d = std::min(1.0f, std::abs(engine::Quaternion::Dot(a, b)));
    return 2.0f * std::acos(d) * engine::Mathf::Rad2Deg;
}

enum class Breathing { None, Fire, Water };
// Star for a pickup that adds to the leading power or finds the balance at 0, Dust for one taken
// against a power still above 0, None for a gate.
enum class PoofKind { None, Star, Dust };

class PlayerTest : public PlayerFixture {
protected:
    void SetUp() override { LoadRunner(); }

    Breathing ShownBreath() {
        const bool fire = BreathObject("Fire Breath").ActiveSelf(), water = BreathObject("Water Breath").ActiveSelf();
        EXPECT_FALSE(fire && water) << "both breaths shown";
        return fire ? Breathing::Fire : water ? Breathing::Water : Breathing::None;
    }
};

// A pickup counts 0.1 and a gate 0.25, taken from the leading power when it is the other one, and
// what goes below 0 becomes the new power's strength: a Fire gate on Water 0.1 ends at Fire 0.15.
// Strength stops at 1, so a gate on 0.9 gives 1 and not 1.15, and only the cases that reach 1 show
// a breath and its title. Three tenths added and taken off again in float leave about 1.5e-8, not
// 0, so Fire still leads there and the next Water counts as a loss.
TEST_F(PlayerTest, GainsMoveOneBalanceShownOnTheLeadingBarAndTheTitle) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // gains that set the balance up
        std::string gain;                 // the gain under test
        PoofKind poof;
        PowerType power;
        float value;
        // Set where the result is a limit (0 or 1), a sum of quarters or the rounding left over;
        // plain tenths are compared within 1e-6.
        bool exact;  // the stored strength must be exactly `value`
        Breathing breath;
        const char* title;
    };
    const std::vector<std::string> fire3 = {"Fire", "Fire", "Fire"};
    const std::vector<std::string> fire9(9, "Fire"), water9(9, "Water");
    // clang-format off
    const Case cases[] = {
        {"first Water pickup from nothing", {}, "Water", PoofKind::Star, PowerType::Water, 0.1f, false, Breathing::None,
         "NO TECHNIQUE"},
        {"Water against Fire 0.3", fire3, "Water", PoofKind::Dust, PowerType::Fire, 0.2f, false, Breathing::None,
         "NO TECHNIQUE"},
        {"Water against Fire 0.1 leaves Fire at 0", {"Fire"}, "Water", PoofKind::Dust, PowerType::Fire, 0.0f, true,
         Breathing::None, "NO TECHNIQUE"},
        {"then Water from 0 takes the lead", {"Fire", "Water"}, "Water", PoofKind::Star, PowerType::Water, 0.1f, false,
         Breathing::None, "NO TECHNIQUE"},
        {"ten Fire pickups", fire9, "Fire", PoofKind::Star, PowerType::Fire, 1.0f, true, Breathing::Fire, "FIRE BREATHING"},
        {"ten Water pickups", water9, "Water", PoofKind::Star, PowerType::Water, 1.0f, true, Breathing::Water,
         "WATER BREATHING"},
        {"four Fire portals", {"PortalFire", "PortalFire", "PortalFire"}, "PortalFire", PoofKind::None, PowerType::Fire,
         1.0f, true, Breathing::Fire, "FIRE BREATHING"},
        {"Fire portal on Fire 0.9", fire9, "PortalFire", PoofKind::None, PowerType::Fire, 1.0f, true, Breathing::Fire,
         "FIRE BREATHING"},
        {"Fire portal on full Water", {"PortalWater", "PortalWater", "PortalWater", "PortalWater"}, "PortalFire",
         PoofKind::None, PowerType::Water, 0.75f, true, Breathing::None, "NO TECHNIQUE"},
        {"Fire portal on Water 0.1", {"Water"}, "PortalFire", PoofKind::None, PowerType::Fire, 0.15f, false,
         Breathing::None, "NO TECHNIQUE"},
        {"three Fire then three Water leave a crumb of Fire", {"Fire", "Fire", "Fire", "Water", "Water"}, "Water",
         PoofKind::Dust, PowerType::Fire, 1.4901161e-8f, true, Breathing::None, "NO TECHNIQUE"},
        {"so the next Water is a loss before it leads", {"Fire", "Fire", "Fire", "Water", "Water", "Water"}, "Water",
         PoofKind::Dust, PowerType::Water, 0.1f, false, Breathing::None, "NO TECHNIQUE"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartRuntime();
        // The new scene's contact objects are numbered from 0 again; the old counts would make
        // Touch skip some and run past the twelfth sooner.
        used.clear();
        LoadRunner();
        for (const std::string& tag : c.before) Touch(tag);
        // A gate among the set-up gains leaves its burst playing. Both are stopped and cleared so
        // that the checks below see the gain under test alone; the poofs are moved away for the
        // same reason.
        for (const char* burst : {"Fire Portal Burst", "Water Portal Burst"})
            FindComponent<engine::ParticleSystem>(burst)->Stop(true,
                                                               engine::ParticleStopBehavior::StopEmittingAndClear);
        ClearPoofs("Star Poof pool");
        ClearPoofs("Dust Poof pool");
        // Looked up before Touch, which raises the count: afterwards the same expression would
        // name the next object.
        engine::SceneObject* touched = Find(c.gain + " " + std::to_string(used[c.gain]));
        Touch(c.gain);

        // No frame runs between the contact and these checks, so power, poof, burst, breath, bars
        // and title all have to be settled within OnTriggerEnter.
        EXPECT_EQ(player->CurrentPower(), c.power);
        if (c.exact)
            EXPECT_EQ(player->CurrentPowerValue(), c.value);
        else
            EXPECT_NEAR(player->CurrentPowerValue(), c.value, 1e-6f);
        EXPECT_EQ(PoofAt("Star Poof pool", PoofPlace()), c.poof == PoofKind::Star);
        EXPECT_EQ(PoofAt("Dust Poof pool", PoofPlace()), c.poof == PoofKind::Dust);
        const bool pickup = c.poof != PoofKind::None;
        EXPECT_EQ(touched->ActiveSelf(), !pickup) << "a pickup is hidden, a gate stays";
        EXPECT_EQ(FindComponent<engine::ParticleSystem>("Fire Portal Burst")->IsPlaying(), c.gain == "PortalFire");
        EXPECT_EQ(FindComponent<engine::ParticleSystem>("Water Portal Burst")->IsPlaying(), c.gain == "PortalWater");
        EXPECT_EQ(ShownBreath(), c.breath);

        engine::Image& lead = Bar(c.power == PowerType::Fire ? "Fire Fill" : "Water Fill");
        engine::Image& other = Bar(c.power == PowerType::Fire ? "Water Fill" : "Fire Fill");
        EXPECT_NEAR(lead.FillAmount(), c.value, 1e-6f);
        EXPECT_EQ(other.FillAmount(), 0.0f);
        EXPECT_EQ(Title().GetText(), c.title);
        EXPECT_EQ(Title().GetColor(), lead.GetColor()) << "the title takes the leading power's colour";
    }
}

TEST_F(PlayerTest, TheBarsShowThePrefabUntilTheFirstGainAndOtherContactsChangeNothing) {
    EXPECT_EQ(Title().GetText(), "NO TECHNIQUE");
    EXPECT_EQ(Bar("Fire Fill").FillAmount(), 0.0f);
    EXPECT_EQ(Bar("Water Fill").FillAmount(), 0.0f);
    Touch("Fire", 4);
    const engine::Color colour = Title().GetColor();
    for (const char* tag : {"Ground", "Boss"}) {
        SCOPED_TRACE(tag);
        Touch(tag);
        Step();
        EXPECT_EQ(player->CurrentPower(), PowerType::Fire);
        EXPECT_NEAR(player->CurrentPowerValue(), 0.4f, 1e-6f);
        EXPECT_NEAR(Bar("Fire Fill").FillAmount(), 0.4f, 1e-6f);
        EXPECT_EQ(Title().GetText(), "NO TECHNIQUE");
        EXPECT_EQ(Title().GetColor(), colour);
        EXPECT_TRUE(Anim().Enabled());
        EXPECT_TRUE(bars->ActiveSelf());
        EXPECT_FALSE(runner->GetComponent<RagdollHandler>()->isRagdollEnabled);
        EXPECT_FALSE(GameC::Instance()->GameOver());
    }
}

TEST_F(PlayerTest, TheRunStartsTheRunAnimationAndTheBarsKeepFacingTheCameraWhileTheBodyTurns) {
    const engine::Quaternion start = bars->GetTransform().Rotation();
    EXPECT_FALSE(Anim().GetBool("Run"));
    GameC::Instance()->StartRun.Raise();
    EXPECT_TRUE(Anim().GetBool("Run"));
    runner->GetTransform().SetRotation(engine::Quaternion::Euler(0, 40, 0));
    // The turn is set directly, so a frame has to pass for the bars to be set back; had they
    // followed the body, the angle would be 40 degrees.
    Step();
    const engine::Quaternion now = bars->GetTransform().Rotation();
    EXPECT_NEAR(AngleBetween(now, start), 0.0f, 0.01f);
}

TEST_F(PlayerTest, AnObstacleEndsTheLevelThenHidesTheBarsAndDropsTheBodyInTheSameCall) {
    GameC::Instance()->StartRun.Raise();
    StepSeconds(0.5f);
    // A pickup moved onto the running body is taken: contacts reach the runner.
    Find("Fire 0")->GetTransform().SetPosition(runner->GetTransform().Position() + Vector3(0, 0, 1.5f));
    Step(6);
    // Unlike with Touch, this pickup came through the physics world. The check stops the test if
    // it did not, since the unchanged 0.1 is asserted again after the fall.
    ASSERT_NEAR(player->CurrentPowerValue(), 0.1f, 1e-6f);
    used["Fire"] = 1;

    // A picture of the runner taken inside the level-end event, which is how the order of the
    // steps in one call can be told apart afterwards.
    struct AtEnd {
        bool won, barsShown, animatorOn, ragdollOn;
    };
    std::vector<AtEnd> ends;
    auto* ragdoll = runner->GetComponent<RagdollHandler>();
    // The handler holds references to locals of this test, so it has to be unsubscribed before
    // they go.
    const auto token = GameC::Instance()->OnLevelEnd.Subscribe([&](bool won) {
        ends.push_back({won, bars->ActiveSelf(), Anim().Enabled(), ragdoll->isRagdollEnabled});
    });
    const long frame = static_cast<long>(engine::Time::FrameCount());
    Touch("Obstacle");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].won);
    EXPECT_TRUE(ends[0].barsShown && ends[0].animatorOn && !ends[0].ragdollOn) << "the loss is reported first";
    EXPECT_EQ(static_cast<long>(engine::Time::FrameCount()), frame);
    EXPECT_FALSE(bars->ActiveSelf());
    EXPECT_FALSE(Anim().Enabled());
    EXPECT_TRUE(ragdoll->isRagdollEnabled);
    EXPECT_TRUE(GameC::Instance()->GameOver());

    // The run stops at the next physics step: the body is thrown off to the side of the obstacle
    // instead of running on (a running step is 12 x 0.02 = 0.24 units).
    auto fromObstacle = [&](Vector3 p) {
        // Only x is measured. The obstacle stands at x = 100 and the runner near 0, so thrown away
        // from it means a distance that grows beyond about 100.
        return std::abs(p.x - Find("Obstacle 0")->GetComponent<engine::Collider>()->GetBounds().center.x);
    };
    const float z = runner->GetTransform().Position().z;
    const float apart = fromObstacle(Bone("Hips").GetTransform().Position());
    Step(1, 0.02f);
    EXPECT_LT(runner->GetTransform().Position().z - z, 0.15f);
    StepSeconds(1.5f);
    const Vector3 head = Bone("Hips/Spine/Head").GetTransform().Position();
    EXPECT_LT(head.y, 0.7f) << "the head has fallen";
    EXPECT_LT(std::abs(head.z - z), 9.0f) << "no further run: at 12 units per second it would be 18 units on";
    EXPECT_GT(fromObstacle(Bone("Hips").GetTransform().Position()), apart + 1.0f) << "thrown away from the obstacle";
    EXPECT_FALSE(runner->GetComponent<engine::CharacterController>()->Enabled());

    // The fallen body meets nothing more: a pickup on it stays, an obstacle through it is no second loss.
    const Vector3 hips = Bone("Hips").GetTransform().Position();
    engine::SceneObject* pickup = Find("Fire 1");
    pickup->GetTransform().SetPosition(hips + Vector3(0, -0.5f, 0));
    Find("Obstacle 1")->GetTransform().SetPosition(hips + Vector3(0, 0.2f, 0));
    // Both objects now lie on the hips, and ten frames give the physics world time to report a
    // contact if the body still took any.
    Step(10);
    EXPECT_TRUE(pickup->ActiveSelf());
    EXPECT_NEAR(player->CurrentPowerValue(), 0.1f, 1e-6f);
    EXPECT_EQ(ends.size(), 1u);
    GameC::Instance()->OnLevelEnd.Unsubscribe(token);
}

TEST_F(PlayerTest, TheFinishLineGlidesTheRunnerToTheFinishPointThenOpensTheFinaleWithItsStrength) {
    RestartRuntime();
    LoadRunner(R"({"position": [-2, 0, 0], "rotation": [0, 300, 0]})");
    GameC::Instance()->StartRun.Raise();
    // Three pickups here and one during the glide make 0.4. The finale has to get 0.4, not 0.3, so
    // the strength is read when the glide ends and not at the finish contact.
    Touch("Water", 3);
    // The finish point; its trigger lies back on the line, as in the finish prefab.
    engine::Transform& finish = Find("Finish 0")->GetTransform();
    // The target is this object's place, (1, 0, 6), while its collider centre lies 40 units back;
    // a glide to the collider would miss the checks below.
    finish.SetPosition({1, 0, 6});
    finish.Owner().GetComponent<engine::Collider>()->SetCenter({0, 0, -40});
    Touch("Finish");
    // Out-quad over 0.5 s: three quarters of the way at half time; the body turns the short way
    // (300 -> 360, not down through 180).
    StepSeconds(0.25f - 1.0f / 120.0f);
    const Vector3 half = runner->GetTransform().Position();
    // At half time the ease gives 1 - 0.5 * 0.5 = 0.75: x = -2 + 2.25 = 0.25, z = 4.5, yaw = 300 +
    // 45 = 345. A frame at that point is 1/30 of the way, so 0.1, 0.2 and 2 degrees, and each
    // tolerance is a little wider than one frame.
    EXPECT_NEAR(half.x, -2 + 0.75f * 3, 0.12f);
    EXPECT_NEAR(half.z, 0.75f * 6, 0.25f);
    const float yaw = runner->GetTransform().EulerAngles().y;
    EXPECT_NEAR(yaw, 345.0f, 2.5f);
    EXPECT_EQ(FinaleController::Instance()->LevelPower(), 0.0f) << "no finale during the glide";
    Touch("Water");  // still collected on the way

    StepSeconds(0.3f);
    EXPECT_NEAR((runner->GetTransform().Position() - Vector3(1, 0, 6)).Magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(AngleBetween(runner->GetTransform().Rotation(), engine::Quaternion::Identity()), 0.0f, 0.01f);
    EXPECT_EQ(FinaleController::Instance()->LevelPower(), player->CurrentPowerValue());
    EXPECT_NEAR(FinaleController::Instance()->LevelPower(), 0.4f, 1e-6f);
    EXPECT_FALSE(Anim().GetBool("Run"));
    EXPECT_TRUE(Anim().GetBool("Attack"));
    EXPECT_TRUE(Dragon("Water Dragon").ActiveSelf());
    EXPECT_FALSE(Dragon("Fire Dragon").ActiveSelf());
    EXPECT_TRUE(bars->ActiveSelf()) << "the finish neither hides the bars";
    EXPECT_FALSE(GameC::Instance()->GameOver()) << "nor ends the level";
    StepSeconds(1.0f);
    EXPECT_TRUE(Anim().IsInState("Base Layer.Attack"));
    // A second later the game is still not over, so the unmoved position shows that the run itself
    // was stopped, not merely halted by a game over.
    EXPECT_NEAR((runner->GetTransform().Position() - Vector3(1, 0, 6)).Magnitude(), 0.0f, 1e-4f) << "the run is over";
}

// A runner or its effects missing a link is refused when loaded, naming the file, the object and the field.
TEST_F(PlayerTest, AMissingLinkIsRefusedNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    const Case cases[] = {
        {R"({"type": "Player"})", "Player.animator"},
        {R"({"type": "PlayerFxController"})", "PlayerFxController.waterPortal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            // Loading has to throw. If it returns, the next statement records a failure; an
            // exception of another type is not caught here and fails the test through gtest.
            Scenes().LoadSceneFromTextNow(
                R"({"objects": [{"id": "r", "name": "Sprinter", "components": [)" + std::string(c.component) + "]}]}",
                "level.json", engine::LoadSceneMode::Additive);
            ADD_FAILURE() << "loaded without " << c.field;
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("level.json"), std::string::npos) << message;
            EXPECT_NE(message.find("Sprinter"), std::string::npos) << message;
            EXPECT_NE(message.find("field '" + std::string(c.field) + "': is not set"), std::string::npos) << message;
        }
    }
}

}  // namespace
