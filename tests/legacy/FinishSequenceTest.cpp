/*
 * Loads small JSON scenes without a window and checks the last moments of the older game: platform
 * colours that follow from their z, the boss going over to its attack, slow motion behind a flash,
 * and the punch that throws the boss down the track. Each test loads one of two scenes and steps a
 * single frame, then calls GameManager or PlayerAttack directly instead of playing up to that
 * moment. Results are read back from materials, animator states, particle emission, the boss's
 * transform and the global time scale. StepSeconds counts unscaled seconds, so at quarter speed
 * four of them make one second of game time.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "legacy/GameManager.h"
#include "legacy/PlayerAttack.h"
#include "tests/support/HeadlessFixture.h"

using engine::Color;

namespace {

// Three platforms at z 10, 20 and 30 (ramps from z 10 to 30: resting red to blue, active black to
// white), one at z 40 beyond the ramps, one with a single material, and the boss's animator with the Body it moves.
const char* kPlatforms = R"({"objects": [
  {"id": "boss", "name": "Boss", "components": [{"type": "Animator", "controller": "animations/legacy_boss.json"}]},
  {"id": "bossBody", "name": "Body", "parent": "boss"},
  {"id": "manager", "name": "GameManager", "components": [{"type": "GameManager", "boros": "boss",
    "meshRenderer": ["p10", "p20", "p30", "p40"], "startPosZ": 10, "endPosZ": 30,
    "platformGradient": {"colors": [["#FF0000", 0], ["#0000FF", 1]]},
    "colorGradient": {"colors": [["#000000", 0], ["#FFFFFF", 1]]}}]},
  {"id": "p10", "name": "P10", "transform": {"position": [0, 0, 10]},
   "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#B3A48E"}, {"color": "#E9E1D3"}]}]},
  {"id": "p20", "name": "P20", "transform": {"position": [0, 0, 20]},
   "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#B3A48E"}, {"color": "#E9E1D3"}]}]},
  {"id": "p30", "name": "P30", "transform": {"position": [3, 0, 30]},
   "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#B3A48E"}, {"color": "#E9E1D3"}]}]},
  {"id": "p40", "name": "P40", "transform": {"position": [0, 0, 40]},
   "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#B3A48E"}, {"color": "#E9E1D3"}]}]},
  {"id": "single", "name": "Single", "transform": {"position": [0, 0, 20]},
   "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#B3A48E"}]}]}]})";

class FinishSequenceTest : public testing_support::HeadlessFixture {
protected:
    // The lookup result is dereferenced at once, so the name must belong to an object that carries
    // a MeshRenderer.
    engine::MeshRenderer& Platform(const char* name) { return *FindComponent<engine::MeshRenderer>(name); }
    // Allows 0.001 per channel because ramp colours are interpolated, and leaves alpha out of the
    // comparison. The text in what tells which platform and state failed, as the same check runs
    // for several of them.
    static void ExpectColor(Color actual, Color expected, const std::string& what) {
        EXPECT_NEAR(actual.r, expected.r, 1e-3f) << what;
        EXPECT_NEAR(actual.g, expected.g, 1e-3f) << what;
        EXPECT_NEAR(actual.b, expected.b, 1e-3f) << what;
    }
};

TEST_F(FinishSequenceTest, PlatformsTakeTheRestingRampAtTheirPlaceAndTheActiveRampWhenSwapped) {
    LoadScene(kPlatforms);
    Step();
    struct Case {
        const char* platform;
        Color resting;
        Color active;
    };
    // The place on a ramp is (z - 10) / (30 - 10), held between 0 and 1. P20 gives 0.5, so it
    // rests halfway between red and blue and turns mid grey when active. P40 gives 1.5 and takes
    // the end colours, the same as P30. P30 also stands at x 3, which must make no difference.
    const Case cases[] = {{"P10", {1, 0, 0, 1}, {0, 0, 0, 1}},
                          {"P20", {0.5f, 0, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},
                          {"P30", {0, 0, 1, 1}, {1, 1, 1, 1}},
                          {"P40", {0, 0, 1, 1}, {1, 1, 1, 1}}};
    GameManager& manager = *FindComponent<GameManager>("GameManager");
    // The resting colours are all read before the first swap, since PlatformColorSwap replaces the
    // colour in material 1. Material 0 is the edge and must keep the colour the scene gave it.
    for (const Case& c : cases) {
        ExpectColor(Platform(c.platform).GetMaterial(1).GetColor(), c.resting, std::string(c.platform) + " resting");
        ExpectColor(Platform(c.platform).GetMaterial(0).GetColor(), *Color::FromHex("#B3A48E"),
                    std::string(c.platform) + " edge");
    }
    for (const Case& c : cases) {
        manager.PlatformColorSwap(&Platform(c.platform));
        ExpectColor(Platform(c.platform).GetMaterial(1).GetColor(), c.active, std::string(c.platform) + " active");
    }
    // P30 and P40 were swapped after P20, so a swap that spilled over to other platforms would
    // have changed this grey to white.
    ExpectColor(Platform("P20").GetMaterial(1).GetColor(), {0.5f, 0.5f, 0.5f, 1},
                "a swap changes only its own platform");
    // Single is not in the manager's meshRenderer list and has only material 0, so there is no
    // slot for a ramp colour. The swap must leave it as it is and log a warning with its name
    // rather than index past the end.
    manager.PlatformColorSwap(&Platform("Single"));
    ExpectColor(Platform("Single").GetMaterial(0).GetColor(), *Color::FromHex("#B3A48E"), "single material untouched");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "platform 'Single' has no second material"));
    EXPECT_EQ(GameManager::instance.Get(), &manager);
}

TEST_F(FinishSequenceTest, BossFightStartsTheBossAttack) {
    LoadScene(kPlatforms);
    Step();
    auto* boss = FindComponent<engine::Animator>("Boss");
    // Idle is confirmed first, so the Attack state seen one frame after the call can be put down
    // to BossFight.
    EXPECT_TRUE(boss->IsInState("Base Layer.Idle"));
    FindComponent<GameManager>("GameManager")->BossFight();
    Step();
    EXPECT_TRUE(boss->IsInState("Base Layer.Attack"));
}

// The flash overlay and the sparks of the punch, on a runner model.
const char* kAttack = R"({"objects": [
  {"id": "hud", "name": "HUD", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
  {"id": "flash", "name": "Flash", "parent": "hud", "active": false, "transform": {"type": "RectTransform"},
   "components": [{"type": "Image"}, {"type": "Animator", "controller": "animations/legacy_fade.json"}]},
  {"id": "model", "name": "Model", "components": [{"type": "PlayerAttack", "fadeIn": "flash", "boss": "boss", "punchFx": "sparks"}]},
  {"id": "boss", "name": "Boss", "transform": {"position": [0, 0, 10]}, "components": [
    {"type": "Animator", "controller": "animations/legacy_boss.json"}, {"type": "Boss", "anim": "boss"}]},
  {"id": "bossBody", "name": "Body", "parent": "boss"},
  {"id": "sparks", "name": "Sparks", "parent": "model",
   "components": [{"type": "ParticleSystem", "playOnAwake": true, "looping": true}]}]})";

TEST_F(FinishSequenceTest, FadeOutRunsTheGameAtAQuarterSpeedUntilResetTime) {
    LoadScene(kAttack);
    Step();
    // The scene gives the sparks playOnAwake and looping, so they would be emitting here if
    // nothing had stopped them. The punch test below builds on this quiet start when it expects
    // emission.
    EXPECT_FALSE(FindComponent<engine::ParticleSystem>("Sparks")->IsEmitting()) << "stopped on the first frame";
    auto& attack = *FindComponent<PlayerAttack>("Model");
    attack.FadeOut();
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
    engine::SceneObject& flash = *attack.fadeIn;
    EXPECT_TRUE(flash.ActiveSelf());
    auto* overlay = flash.GetComponent<engine::Animator>();
    StepSeconds(0.75f);  // 0.1875 s of game time
    // The wait before the fade runs on scaled time: an overlay on unscaled time would have left
    // Hidden already, as 0.75 s is well over 0.2 s. With the next step the sum is 0.85 s, or
    // 0.2125 s of game time, just past the limit.
    EXPECT_TRUE(overlay->IsInState("Base Layer.Hidden"));
    StepSeconds(0.1f);  // past 0.2 s of game time
    EXPECT_TRUE(overlay->IsInState("Base Layer.FadeIn"));
    // Ten more seconds are 2.5 s of game time, far beyond the start of the fade, so whoever calls
    // FadeOut must also call ResetTime.
    StepSeconds(10.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f) << "nothing puts it back by itself";
    attack.ResetTime();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// Without a finale measuring power the boss takes its shortest flight: 88 units in 1 second.
TEST_F(FinishSequenceTest, OnePunchLaunchesTheBossAndBurstsTheSparks) {
    LoadScene(kAttack);
    Step();
    auto& attack = *FindComponent<PlayerAttack>("Model");
    engine::Transform& boss = Find("Boss")->GetTransform();
    attack.OnePunch();
    EXPECT_TRUE(FindComponent<engine::ParticleSystem>("Sparks")->IsEmitting());
    EXPECT_TRUE(FindComponent<engine::Animator>("Boss")->IsInState("Base Layer.Floating"));
    StepSeconds(0.5f);
    // At half time out-quad has covered 1 - 0.5 * 0.5 = 0.75 of the way, 66 of 88 units, which
    // puts the boss near z 76. Constant speed would only bring it to about 54, the bound used
    // here.
    EXPECT_GT(boss.Position().z, 10.0f + 44.0f) << "out-quad: past half way at half time";
    // The total of 1.1 s runs past the 1 s flight, so the boss must rest at 10 + 88 = 98 without
    // overshooting or drifting sideways.
    StepSeconds(0.6f);
    EXPECT_NEAR(boss.Position().z, 98.0f, 1e-3f);
    EXPECT_EQ(boss.Position().x, 0.0f);
}

}  // namespace
