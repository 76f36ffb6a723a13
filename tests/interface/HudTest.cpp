/*
 * Checks the interface's labels, buttons and fills in two settings. One group launches the whole
 * game over small levels, drives it with taps, stored values and level events, and reads back what
 * the HUD shows. The other loads a small hand-written scene in which the stars, the progress bar
 * and the stages are wired straight to images and a text, and calls those components directly. In
 * the first group WaitForLevel also marks the load notices as seen, which is how a later check can
 * tell that no further load took place.
 */
#include <functional>

#include "engine/assets/ContentError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "finale/FinaleController.h"
#include "tests/interface/InterfaceFixture.h"
#include "ui/ProgressBar.h"
#include "ui/StageProgress.h"
#include "ui/StarsUI.h"

namespace {

class HudTest : public InterfaceFixture {
protected:
    std::string Label(const std::string& name) { return FindComponent<engine::Text>(name)->GetText(); }
    bool RestartEnabled() { return FindComponent<engine::Button>("restartButton")->Interactable(); }
};

TEST_F(HudTest, TheLevelLabelShowsTheStoredNumberOnceThatLevelHasLoaded) {
    Start();
    WaitForLevel("Level 1");
    EXPECT_EQ(Label("levelLabel"), "Level 1");
    Game().LevelEnd(true);
    StepSeconds(0.6f);
    Tap("winPanelButton");
    // One frame after the tap the stored number is already 2 while the label still reads 1. A
    // label bound straight to the stored value would fail here.
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 2);
    EXPECT_EQ(Label("levelLabel"), "Level 1") << "the new number shows only once its level is there";
    WaitForLevel("Level 2");
    EXPECT_EQ(Label("levelLabel"), "Level 2");
}

TEST_F(HudTest, TheLevelFormatComesFromTheSceneAndABadOneIsRefusedWhenTheSceneIsRead) {
    // Patch edits the scene in memory and Start writes it to disk, so a patch has to come first.
    Patch("levelPanel", "LevelUI", "levelFormat", "Stage {0}!");
    Start();
    WaitForLevel("Level 1");
    EXPECT_EQ(Label("levelLabel"), "Stage 1!");

    RestartRuntime();
    // The format asks for {1} where the working one above uses {0}. The error must come from
    // loading the scene, before a level number is ever put into the text.
    const std::string bad = R"({"objects": [{"id": "t", "components": [{"type": "Text"}]},
        {"id": "l", "components": [{"type": "LevelUI", "levelText": "t", "levelFormat": "Level {1}"}]}]})";
    EXPECT_THROW(Scenes().LoadSceneFromTextNow(bad, "hud.json"), engine::ContentError);
}

TEST_F(HudTest, TheRestartButtonIsDeadFromTheLoadsStartUntilTheLevelHasLoaded) {
    Start();
    Step(2);  // start-up: the first load has begun
    EXPECT_FALSE(RestartEnabled());
    WaitForLevel("Level 1");
    EXPECT_TRUE(RestartEnabled());

    Tap("restartButton");
    EXPECT_FALSE(RestartEnabled());
    EXPECT_FALSE(Find("levelContent") == nullptr) << "the HUD stays up during the reload";
    Tap("restartButton");  // ignored while the reload runs
    // The reload brings back a level of the same name, so the name alone would end this wait at
    // once. The wait also needs a load notice newer than the last one seen.
    WaitForLevel("Level 1");
    EXPECT_TRUE(RestartEnabled());
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
    // WaitForLevel has just made the two counters equal. Ten more frames give a second load, had
    // the ignored tap queued one, time to announce itself and push them apart.
    Step(10);
    EXPECT_EQ(loadedNotices, seenNotices) << "the tap during the reload loaded nothing more";
}

TEST_F(HudTest, TheCoinLabelFollowsTheStoredCount) {
    // Stored before Start, so that the game finds the count when it launches.
    Store().SetString("Data", R"({"Game":{"Coins":{"value":1234567}}})");
    Start();
    WaitForLevel("Level 1");
    EXPECT_EQ(Label("coinsLabel"), "1234567") << "no grouping";
    for (int coins : {0, 42, -5}) {
        SLS::Data().Game.Coins.SetValue(coins);
        // No frame is stepped after SetValue: the label has to change within that call. Zero and a
        // negative count are written out as they are.
        EXPECT_EQ(Label("coinsLabel"), std::to_string(coins));
    }
}

TEST_F(HudTest, TheTapBarShowsFromTheFinalesStartToItsStopAndFollowsTheHitPower) {
    Start();
    WaitForLevel("Level 1");
    EXPECT_EQ(Find("finalContent"), nullptr);
    FinaleController& finale = *FinaleController::Instance();
    finale.StartFinale(1.0f);
    ASSERT_NE(Find("finalContent"), nullptr);
    // The pointer is kept from here, so the fill can still be read at the end, when the bar's
    // content is hidden and Find returns null for it.
    auto* fill = FindComponent<engine::Image>("tapProgress");
    for (int tap = 0; tap < 4; ++tap) {
        engine::Input::System()->PressPointer({225, 400});
        engine::Input::System()->ReleasePointer({225, 400});
        Step();
        EXPECT_FLOAT_EQ(fill->FillAmount(), finale.HitPower());
    }
    const float afterTaps = fill->FillAmount();
    EXPECT_GT(afterTaps, 0.5f);
    Step(10);
    EXPECT_LT(fill->FillAmount(), afterTaps) << "it drains between taps";
    EXPECT_FLOAT_EQ(fill->FillAmount(), finale.HitPower());
    StepSeconds(2.0f);
    EXPECT_EQ(Find("finalContent"), nullptr);
    EXPECT_EQ(fill->FillAmount(), finale.HitPower()) << "the last value stays when hidden";
}

// The scene-wired displays, on their own.
class HudDisplaysTest : public testing_support::HeadlessFixture {
protected:
    // StarsUI and StageProgress share the three images, so Slots can read either one, and a test
    // should drive just one of them. The circle stands for earned or done, the square for
    // background or inactive, and the rounded sprite for a stage in progress.
    void SetUp() override {
        LoadScene(R"({"objects": [
            {"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
            {"id": "s1", "parent": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
            {"id": "s2", "parent": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
            {"id": "s3", "parent": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
            {"id": "bar", "parent": "canvas", "transform": {"type": "RectTransform"},
             "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0}]},
            {"id": "label", "parent": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
            {"id": "displays", "components": [
              {"type": "StarsUI", "stars": ["s1", "s2", "s3"], "starIcon": "builtin/circle", "starBackgroundIcon": "builtin/square"},
              {"type": "ProgressBar", "bar": "bar", "text": "label"},
              {"type": "StageProgress", "stages": [
                {"image": "s1", "inactiveSprite": "builtin/square", "inProgressSprite": "builtin/rounded", "doneSprite": "builtin/circle"},
                {"image": "s2", "inactiveSprite": "builtin/square", "inProgressSprite": "builtin/rounded", "doneSprite": "builtin/circle"},
                {"image": "s3", "inactiveSprite": "builtin/square", "inProgressSprite": "builtin/rounded", "doneSprite": "builtin/circle"}]}
            ]}]})");
        Step();
    }
    // One letter per slot: E(arned) / B(ackground), or I(nactive) / P(rogress) / D(one).
    std::string Slots() {
        // The letters built here name the sprites, in the order s1, s2, s3: C circle, S square, R
        // rounded, ? for another sprite. "CSS" is one star earned; "CRS" is stage one done, stage
        // two in progress and stage three inactive.
        std::string out;
        for (const char* id : {"s1", "s2", "s3"}) {
            const engine::SpritePtr& s = FindComponent<engine::Image>(id)->GetSprite();
            out += s == Sprite("builtin/circle")    ? 'C'
                   : s == Sprite("builtin/square")  ? 'S'
                   : s == Sprite("builtin/rounded") ? 'R'
                                                    : '?';
        }
        return out;
    }
    engine::SpritePtr Sprite(const std::string& name) { return Runtime().GetSystem<engine::SpriteLibrary>().Get(name); }
    float Fill() { return FindComponent<engine::Image>("bar")->FillAmount(); }
    std::string Label() { return FindComponent<engine::Text>("label")->GetText(); }
};

TEST_F(HudDisplaysTest, StarsShowTheFirstCountSlotsEarned) {
    auto* stars = FindComponent<Morvel::UI::StarsUI>("displays");
    // Counts outside 0 to 3 act as the nearest end: -2 shows no star, 7 shows three.
    const std::pair<int, const char*> cases[] = {{0, "SSS"}, {-2, "SSS"}, {1, "CSS"},
                                                 {2, "CCS"}, {3, "CCC"},  {7, "CCC"}};
    for (auto [count, slots] : cases) {
        stars->SetCount(count);
        EXPECT_EQ(Slots(), slots) << count;
    }
}

TEST_F(HudDisplaysTest, TheProgressLabelIsWrittenAtOnceAndTheBarMovesOverTheFillDuration) {
    auto* progress = FindComponent<Morvel::UI::ProgressBar>("displays");
    struct Case {
        std::function<void()> set;
        const char* label;
        float fill;
    };
    // The order matters, as a case starts from the fill the one before it left. Label and fill
    // part ways at the edges: 1.5 reads "150 %" but fills to 1.0, and 3 of 10 writes the plain 3
    // while the bar goes to 0.3. A total of 0 must give an empty bar, not the result of dividing
    // by zero.
    const Case cases[] = {
        {[&] { progress->SetProgress(0.5f); }, "50 %", 0.5f},   {[&] { progress->SetProgress(1.5f); }, "150 %", 1.0f},
        {[&] { progress->SetProgress(3, 10); }, "3 %", 0.3f},   {[&] { progress->SetProgress(0, 0); }, "0 %", 0.0f},
        {[&] { progress->SetProgress(0.25f); }, "25 %", 0.25f}, {[&] { progress->ResetProgress(); }, "0 %", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const float before = Fill();
        c.set();
        EXPECT_EQ(Label(), c.label) << "written before the bar moves";
        EXPECT_EQ(Fill(), before);
        // The bar is looked at after 0.1 s, when it must still be on its way, and at 0.3 s, when
        // it must have arrived. A fill duration outside that span breaks the test.
        StepSeconds(0.1f);
        if (c.fill != before) {
            EXPECT_NE(Fill(), c.fill) << "still moving";
        }
        StepSeconds(0.2f);
        EXPECT_FLOAT_EQ(Fill(), c.fill);
    }
    progress->format = "{0} of {1}";
    progress->SetProgress(3, 10);
    EXPECT_EQ(Label(), "3 of 10");
}

TEST_F(HudDisplaysTest, StagesEndOneByOne) {
    auto* stages = FindComponent<Morvel::UI::StageProgress>("displays");
    stages->ResetStages();
    EXPECT_EQ(Slots(), "RSS");
    // Stages count from 1: ending one marks it done and puts the next in progress, so 1 turns
    // "RSS" into "CRS". The last has no next. Stage numbers 4 and 0 lie outside the list and must
    // leave the slots alone.
    const std::pair<int, const char*> steps[] = {{1, "CRS"}, {2, "CCR"}, {3, "CCC"}, {4, "CCC"}, {0, "CCC"}};
    for (auto [stage, slots] : steps) {
        stages->EndStage(stage);
        EXPECT_EQ(Slots(), slots) << stage;
    }
    stages->ResetStages();
    EXPECT_EQ(Slots(), "RSS");
    // With no stages left, ResetStages has no first stage to put in progress and must simply
    // return.
    stages->stages.clear();
    stages->ResetStages();  // nothing to do
}

}  // namespace
