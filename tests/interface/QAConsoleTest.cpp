/*
 * Drives the testers' overlays: the console that loads a typed level number, and the label that
 * counts frames. Both stay hidden until the shown flag of DebugOverlays is raised, so tests that
 * need them raise it before the scene is loaded, and again after a runtime restart. Typed text
 * goes through the toggle, the input field and the load button, and its effect is read from the
 * panel, the stored data, the level label and the loaded level.
 */
#include <optional>
#include <tuple>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/interface/InterfaceFixture.h"
#include "ui/DebugOverlays.h"
#include "ui/QAConsole.h"

namespace {

class QAConsoleTest : public InterfaceFixture {
protected:
    // The base fixture is constructed first, so Runtime() can be used here, and the flag is up
    // before a test body calls Start.
    QAConsoleTest() { Runtime().GetSystem<Morvel::UI::DebugOverlays>().shown = true; }
    bool PanelOpen() { return Find("qaPanel") != nullptr; }
    // Opens the console if needed, types `text` and taps the load button.
    void Submit(const std::string& text) {
        // Rejected text leaves the panel open, and a tap on the toggle would then close it.
        if (!PanelOpen()) Tap("qaToggle");
        ASSERT_TRUE(PanelOpen());
        FindComponent<engine::InputField>("qaInput")->SetText(text);
        Tap("qaLoad");
    }
};

TEST_F(QAConsoleTest, AWholeNumberIsStoredAndItsLevelLoaded) {
    // The wrapping provider, whose mapping of the typed numbers onto the ten levels this reads.
    Patch("levels", "EndlessLevelsProvider", "type", "SceneLevelsProvider");
    Patch("levels", "LevelsController", "levelOffset", 0);  // every level repeats
    Start(10);
    WaitForLevel("Level 1");
    struct Case {
        const char* typed;
        int stored;
        const char* level;
    };
    // With ten levels, a number n lands on level ((n - 1) mod 10) + 1, the remainder taken as
    // non-negative: 12 gives 2, 0 gives 10, and -3 gives -4 mod 10 = 6, so 7. Spaces around the
    // number and a leading plus are accepted.
    const Case cases[] = {
        {"12", 12, "Level 2"},
        {"0", 0, "Level 10"},
        {" +7 ", 7, "Level 7"},
        {"-3", -3, "Level 7"},
        {"2147483647", 2147483647, "Level 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Submit(c.typed);
        EXPECT_FALSE(PanelOpen());
        EXPECT_EQ(SLS::Data().Game.Level.Value(), c.stored);
        WaitForLevel(c.level);
        // The label shows the number as stored, not the wrapped one: 12 loads Level 2 but reads
        // "Level 12".
        EXPECT_EQ(FindComponent<engine::Text>("levelLabel")->GetText(), "Level " + std::to_string(c.stored));
        EXPECT_NE(Store().GetString("Data", "").find("\"Level\":{\"value\":" + std::to_string(c.stored) + "}"),
                  std::string::npos);
    }
}

TEST_F(QAConsoleTest, TextThatIsNotAWholeIntLeavesThePanelOpenAndChangesNothing) {
    Start(10);
    WaitForLevel("Level 1");
    // The two long numbers lie just one past either end of the int range.
    for (const char* typed : {"abc", "", "   ", "1.5", "12abc", "2147483648", "-2147483649", "+-1", "0x10"}) {
        SCOPED_TRACE(typed);
        Submit(typed);
        EXPECT_TRUE(PanelOpen());
        EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
        Step(10);
        EXPECT_EQ(loadedNotices, seenNotices) << "no level load";
    }
    Tap("qaToggle");
    EXPECT_FALSE(PanelOpen());
    Tap("qaToggle");
    EXPECT_TRUE(PanelOpen());
}

class FpsCounterTest : public testing_support::HeadlessFixture {};

TEST_F(FpsCounterTest, TheLabelShowsTheFramesOfEachSecondOfGameTime) {
    // One frame more than the rate is accepted, as summed float steps need not meet a whole second
    // exactly.
    for (auto [dt, low, high] : {std::tuple{1.0f / 60.0f, "60", "61"}, std::tuple{1.0f / 30.0f, "30", "31"}}) {
        SCOPED_TRACE(low);
        RestartRuntime();
        Runtime().GetSystem<Morvel::UI::DebugOverlays>().shown = true;
        LoadScene(R"({"objects": [
            {"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
            {"id": "fps", "name": "fps", "parent": "canvas", "transform": {"type": "RectTransform"},
             "components": [{"type": "Text", "text": "FPS"}, {"type": "FPSCounter", "counterText": "fps"}]}]})");
        auto* label = FindComponent<engine::Text>("fps");
        // Stopping at 0.9 s puts the later readings at 1.9 s, 2.9 s and so on, well away from the
        // moments when the label changes.
        StepSeconds(0.9f, dt);
        EXPECT_EQ(label->GetText(), "FPS") << "the designer text until a second has passed";
        for (int second = 0; second < 5; ++second) {
            StepSeconds(1.0f, dt);
            EXPECT_TRUE(label->GetText() == low || label->GetText() == high) << label->GetText();
        }
    }
}

class DebugOverlaysTest : public InterfaceFixture {};

// Players never see the testers' overlays; a tester who asks for them (--qa) sees both.
TEST_F(DebugOverlaysTest, TheOverlaysShowOnlyWhenAskedFor) {
    Start(3);
    WaitForLevel("Level 1");
    Step(90);
    EXPECT_EQ(Find("qaToggle"), nullptr) << "the level console's toggle is hidden";
    EXPECT_EQ(Find("fps"), nullptr) << "the frame counter is hidden";

    RestartRuntime();
    Runtime().GetSystem<Morvel::UI::DebugOverlays>().shown = true;
    Launch();
    WaitForLevel("Level 1");
    // 90 frames are 1.5 s, enough for the counter to complete its first second.
    Step(90);
    ASSERT_NE(Find("qaToggle"), nullptr);
    ASSERT_NE(Find("fps"), nullptr);
    EXPECT_NE(FindComponent<engine::Text>("fps")->GetText(), "") << "the frame counter counts";
    Tap("qaToggle");
    EXPECT_NE(Find("qaPanel"), nullptr) << "the toggle opens the console";
}

}  // namespace
