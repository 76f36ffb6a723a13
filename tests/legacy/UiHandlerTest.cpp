/*
 * Exercises the HUD through UiHandler's static calls and reads the outcome from the scene objects:
 * label text, fill amount, active panels and flying images. The HUD tests launch it and step a
 * frame before they use the calls, because the handler has registered itself and applied its flags
 * by then. The calls depend on the one registration in UiHandler::Instance, so some tests check
 * who holds it, what clears it and what the calls do without it. Retry is checked with the HUD
 * scene alone and beside another; the last test covers Spliter, which needs no HUD.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "legacy/Spliter.h"
#include "tests/legacy/LegacyHudFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class UiHandlerTest : public LegacyHudFixture {
protected:
    // The feedback images flying under the HUD.
    std::vector<engine::RectTransform*> Flights() {
        // The list is built anew on each call, in child order, from direct children whose name
        // starts with Feedback. The pointers belong to the scene and dangle once a landed image
        // has been destroyed.
        std::vector<engine::RectTransform*> out;
        engine::Transform& hud = Object("HUD").GetTransform();
        for (size_t i = 0; i < hud.ChildCount(); ++i)
            if (hud.Child(i).Owner().Name().rfind("Feedback", 0) == 0)
                out.push_back(&dynamic_cast<engine::RectTransform&>(hud.Child(i)));
        return out;
    }
};

TEST_F(UiHandlerTest, ProgressBarFillsForwardsOrBackwards) {
    LaunchHud();
    Step();
    struct Case {
        float value;
        bool invert;
        float fill;
    };
    // Inverting gives 1 - value, so 0.25 fills 0.75 and the ends swap.
    const Case cases[] = {
        {0.25f, true, 0.75f}, {0.25f, false, 0.25f}, {1.0f, true, 0.0f}, {0.0f, true, 1.0f}, {0.6f, false, 0.6f}};
    for (const Case& c : cases) {
        UiHandler::ProgressBarSetValue(c.value, c.invert);
        EXPECT_FLOAT_EQ(Object("Progress Fill").GetComponent<engine::Image>()->FillAmount(), c.fill)
            << c.value << (c.invert ? " inverted" : "");
    }
}

TEST_F(UiHandlerTest, LabelsAndEndPanels) {
    LaunchHud();
    Step();
    UiHandler::CoinsSetValue("35");
    UiHandler::OtherTextSetValue("x2");
    EXPECT_EQ(TextOf("Coins"), "35");
    EXPECT_EQ(TextOf("Other Text"), "x2");
    EXPECT_FALSE(Object("Level Complete").ActiveSelf());
    UiHandler::ShowLevelComplete();
    EXPECT_TRUE(Object("Level Complete").ActiveSelf());
    // The gain is taken from the coins set above: 35 returns with a plus sign, and no separate
    // value is passed in.
    EXPECT_EQ(TextOf("Coin Gain"), "+35");
    EXPECT_FALSE(Object("Game Over").ActiveSelf());
    UiHandler::ShowLevelGameOver();
    EXPECT_TRUE(Object("Game Over").ActiveSelf());
}

TEST_F(UiHandlerTest, TheEnableFlagsSwitchTheirPanelsOnTheFirstFrame) {
    LaunchHud(
        R"(, "enableCoins": false, "enableTextOther": false, "enableProgressBar": true, "enableTextLevel": false)");
    Step();
    EXPECT_FALSE(Object("Coin Panel").ActiveSelf());
    EXPECT_FALSE(Object("Coin Gain Line").ActiveSelf());
    EXPECT_FALSE(Object("Other Text").ActiveSelf());
    EXPECT_TRUE(Object("Progress Bar").ActiveSelf());
    EXPECT_FALSE(Object("Level Panel").ActiveSelf());
}

TEST_F(UiHandlerTest, StartPanelShowsForThreeSecondsOfGameTimeOrKeepsTheSceneState) {
    LaunchHud();
    Step();
    EXPECT_TRUE(Object("Start Panel").ActiveSelf());
    engine::Time::SetTimeScale(0.5f);
    StepSeconds(5.9f);  // 2.95 s of game time
    EXPECT_TRUE(Object("Start Panel").ActiveSelf());
    // Another 0.1 s of game time brings the total to about 3.05 s, past the limit of 3.
    StepSeconds(0.2f);
    EXPECT_FALSE(Object("Start Panel").ActiveSelf());
    engine::Time::SetTimeScale(1.0f);

    // With the flag off the handler neither shows nor hides the panel, so both scene states must
    // survive, even past the 3 seconds after which it would have been hidden.
    for (bool sceneState : {false, true}) {
        SCOPED_TRACE(sceneState ? "active in the scene" : "inactive in the scene");
        RestartRuntime();
        LaunchHud(R"(, "enableStartPanel": false)", sceneState);
        Step();
        EXPECT_EQ(Object("Start Panel").ActiveSelf(), sceneState);
        StepSeconds(4.0f);
        EXPECT_EQ(Object("Start Panel").ActiveSelf(), sceneState);
    }
}

// The feedback image starts at the screen point of the world origin and lands, 0.5 s later, at
// the named panel's corner (coin panel: left of its left edge, resting on its bottom; free
// text: inside its top right), anywhere else at (0, 0).
TEST_F(UiHandlerTest, FeedbackFliesToTheNamedPanelsCorner) {
    struct Case {
        const char* panel;
        Vector2 landing;
    };
    // Coin panel: left edge at -200 - 100 = -300, less 20 gives x -320; bottom at 500 - 40 = 460,
    // plus 20 gives y 480. Free text: right edge 300 and top 430, each less 20, give (280, 410).
    // The names match by exact case, so Coin and OTHER fall to (0, 0) like an unknown or empty
    // name.
    const Case cases[] = {{"coin", {-200 - 100 - 20, 500 - 40 + 20}},
                          {"other", {150 + 150 - 20, 400 + 30 - 20}},
                          {"Coin", {0, 0}},
                          {"OTHER", {0, 0}},
                          {"gem", {0, 0}},
                          {"", {0, 0}}};
    LaunchHud();
    Step();
    const Vector3 origin{2, 1, 10};
    const Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(origin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        engine::Tween flight = UiHandler::ShowPickUpFeedback(origin, c.panel);
        ASSERT_EQ(Flights().size(), 1u);
        // The reference outlives the landing, since the image is destroyed on a later frame, but
        // must not be used after the two steps at the end of the loop.
        engine::RectTransform& image = *Flights()[0];
        EXPECT_NEAR(image.Position().x, screen.x, 1e-3f);
        EXPECT_NEAR(image.Position().y, screen.y, 1e-3f);
        StepSeconds(0.25f);
        ASSERT_EQ(Flights().size(), 1u) << "still flying";
        // Despite its name this is the position halfway through the flight; it has to differ from
        // the landing point, so an image that jumped to its goal at once would fail.
        const Vector2 start = Flights()[0]->AnchoredPosition();
        StepSeconds(0.25f);
        EXPECT_TRUE(flight.IsDone());
        ASSERT_EQ(Flights().size(), 1u) << "landed this frame";
        EXPECT_NEAR(image.AnchoredPosition().x, c.landing.x, 1e-3f);
        EXPECT_NEAR(image.AnchoredPosition().y, c.landing.y, 1e-3f);
        EXPECT_NE(start, image.AnchoredPosition());
        Step(2);
        EXPECT_TRUE(Flights().empty()) << "destroyed once landed";
    }
}

TEST_F(UiHandlerTest, FeedbackToAPositionOrWithAnotherTemplate) {
    content.Write("prefabs/star.json", R"({"objects": [{"id": "s", "name": "Feedback Star",
        "transform": {"type": "RectTransform", "sizeDelta": [20, 20]}, "components": [{"type": "Image"}]}]})");
    LaunchHud(R"(, "enableStartPanel": false)");
    Step();
    // A position is taken as the anchored landing point itself; only x and y count, so the 99 is
    // dropped.
    UiHandler::ShowPickUpFeedback({0, 0, 5}, Vector3(30, -40, 99));
    engine::SceneObject* star = engine::Instantiate(*Find("Coin Panel"));  // a template outside the prefab folder
    // Flights finds images by this prefix, so the template's name must begin with it for its copy
    // to be counted.
    star->SetName("Feedback Panel Copy");
    star->SetActive(false);
    UiHandler::ShowPickUpFeedback({0, 0, 5}, Vector3(-10, 10, 0), *star);
    ASSERT_EQ(Flights().size(), 2u);
    StepSeconds(0.5f);
    EXPECT_EQ(Flights()[0]->AnchoredPosition(), Vector2(30, -40));
    EXPECT_EQ(Flights()[1]->AnchoredPosition(), Vector2(-10, 10));
    EXPECT_EQ(Flights()[1]->Owner().Name().rfind("Feedback Panel Copy", 0), 0u);
    Step(2);
    EXPECT_TRUE(Flights().empty());
}

TEST_F(UiHandlerTest, WithoutARegisteredHudTheOperationsWarnAndDoNothing) {
    LaunchHud();
    Step();
    engine::Destroy(&Object("HUD"));
    Step();
    ASSERT_FALSE(UiHandler::Instance);
    UiHandler::CoinsSetValue("9");
    UiHandler::ProgressBarSetValue(0.5f, true);
    UiHandler::ShowLevelComplete();
    UiHandler::ShowLevelGameOver();
    EXPECT_FALSE(UiHandler::ShowPickUpFeedback({0, 0, 5}, "coin"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UiHandler.CoinsSetValue: no UiHandler is registered"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UiHandler.ShowPickUpFeedback: no UiHandler is registered"));
    // A call made every frame warns once, until a HUD registers again.
    auto warningsOf = [&](std::string_view text) {
        return std::count_if(log.Entries().begin(), log.Entries().end(),
                             [&](const engine::LogEntry& e) { return e.message.find(text) != std::string::npos; });
    };
    // The inverted call above has already warned, so these three add nothing and the count stays
    // 1.
    for (int frame = 0; frame < 3; ++frame) UiHandler::ProgressBarSetValue(0.5f, false);
    EXPECT_EQ(warningsOf("UiHandler.ProgressBarSetValue: no UiHandler"), 1);
    // Registering a HUD arms the warning again, so the single call after its removal raises the
    // count to 2.
    LaunchHud();
    Step();
    engine::Destroy(&Object("HUD"));
    Step();
    UiHandler::ProgressBarSetValue(0.5f, false);
    EXPECT_EQ(warningsOf("UiHandler.ProgressBarSetValue: no UiHandler"), 2);
}

TEST_F(UiHandlerTest, TheFirstHudRegistersAndDestroyingAnyClearsTheRegistration) {
    LaunchHud();
    Step();
    UiHandler* first = UiHandler::Instance.Get();
    ASSERT_TRUE(first);
    engine::SceneObject* second = engine::SceneObject::Create("Second HUD");
    second->AddComponent<UiHandler>();
    Step();
    EXPECT_EQ(UiHandler::Instance.Get(), first);
    engine::Destroy(second);
    Step();
    EXPECT_FALSE(UiHandler::Instance) << "the unregistered one cleared it too";
}

TEST_F(UiHandlerTest, RetryRestartsTheSceneAndPutsTheTimeScaleBackToOne) {
    LaunchHud();
    Step();
    UiHandler::CoinsSetValue("12");
    engine::Time::SetTimeScale(0.25f);
    // Raising the event stands in for a click. The time scale is set back within the call, while
    // the reload waits, hence the old label text just below.
    Object("Retry").GetComponent<engine::Button>()->OnClick().Raise();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(TextOf("Coins"), "12") << "the reload completes on a later frame";
    Step(3);
    ASSERT_EQ(Scenes().SceneCount(), 1);
    EXPECT_EQ(TextOf("Coins"), "0") << "a fresh copy of the scene";
    EXPECT_TRUE(UiHandler::Instance);
}

TEST_F(UiHandlerTest, RetryBesideAnotherSceneUnloadsNothing) {
    content.Write("scenes/game.json", R"({"objects": [{"id": "g", "name": "Game Main"}]})");
    Scenes().LoadSceneNow("scenes/game.json");
    Scenes().LoadSceneFromTextNow(HudScene("", false), "scenes/hud.json");
    Step();
    engine::Time::SetTimeScale(0.25f);
    // The time scale is still put back here, though the reload is refused because two scenes are
    // loaded.
    UiHandler::Instance->OnClickRetry();
    Step(3);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Scenes().SceneCount(), 2);
    EXPECT_TRUE(Find("Game Main"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not running on its own; nothing is reloaded"));
}

TEST_F(UiHandlerTest, ASpliterMovesItsChildrenToTheTopLevelKeepingTheirPlace) {
    LoadScene(R"({"objects": [
      {"id": "heading", "name": "--- Track ---", "transform": {"position": [5, 0, 0], "rotation": [0, 90, 0], "scale": 2},
       "components": [{"type": "Spliter", "textColor": "#FFD23F", "extend": true}]},
      {"id": "a", "name": "Block A", "parent": "heading", "transform": {"position": [1, 2, 3]}},
      {"id": "b", "name": "Block B", "parent": "heading", "transform": {"position": [0, 0, 1]}}]})");
    engine::Transform& heading = Find("--- Track ---")->GetTransform();
    // Noted before the first frame, which detaches the children. For Block A the local (1, 2, 3)
    // is doubled to (2, 4, 6), turned 90 degrees about y to (6, 4, -2) and moved by 5 to (11, 4,
    // -2).
    const Vector3 worldA = Find("Block A")->GetTransform().Position();
    const Vector3 worldB = Find("Block B")->GetTransform().Position();
    Step();
    EXPECT_EQ(heading.ChildCount(), 0u);
    EXPECT_EQ(Find("Block A")->GetTransform().Parent(), nullptr);
    EXPECT_TRUE((Find("Block A")->GetTransform().Position() - worldA).Magnitude() < 1e-4f);
    EXPECT_TRUE((Find("Block B")->GetTransform().Position() - worldB).Magnitude() < 1e-4f);
    // The heading's scale of 2 has to pass into the child, or the block would shrink to half its
    // size once detached.
    EXPECT_NEAR(Find("Block A")->GetTransform().LossyScale().x, 2.0f, 1e-4f);
    // One placed under it later goes the same way within a frame.
    engine::SceneObject* late = engine::SceneObject::Create("Late");
    late->GetTransform().SetParent(&heading, false);
    Step();
    EXPECT_EQ(late->GetTransform().Parent(), nullptr);
    EXPECT_EQ(Find("--- Track ---")->GetComponent<Spliter>()->TextColor(), *engine::Color::FromHex("#FFD23F"));
    EXPECT_TRUE(Find("--- Track ---")->GetComponent<Spliter>()->Extend());
}

}  // namespace
