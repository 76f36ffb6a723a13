// Which taps and keys the interface takes, played on the game as it ships (its main scene and
// its first level) with injected input: the finale's taps stay the finale's, the open settings
// panel holds the game still, the start tap waits for the level to show, a level change clears
// the finale's interface, and Escape and R stand for the gear and the restart button.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "finale/FinaleController.h"
#include "game/SLS.h"
#include "tests/game/GameFixture.h"
#include "tests/interface/InterfaceFixture.h"
#include "ui/DebugOverlays.h"
#include "ui/SceneFaderUI.h"
#include "ui/SettingsUI.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Plays the shipped levels at a fixed 1/60 s a frame. The event counters run on through a whole
// test, so a check on a later event compares with a value noted beforehand or with the running
// total.
class ShippedTapsTest : public GameFixture {
protected:
    // Launch comes first, as it brings up the game and the finale whose events are subscribed to
    // here. The subscriptions must be in place before the first wait, which counts load notices.
    // The places of the gear and the restart button are noted now because both are hidden during
    // the finale, when tests still tap where they were.
    void SetUp() override {
        Launch();
        game = GameC::Instance();
        finale = FinaleController::Instance();
        game->StartRun.Subscribe([this] { ++runStarts; });
        game->OnLevelStartLoading.Subscribe([this](int) { ++loadStarts; });
        game->OnLevelLoaded.Subscribe([this](int) { ++loaded; });
        finale->OnStartFinale.Subscribe([this] { finaleStarted = true; });
        UntilUncovered();
        settings = FindComponent<Morvel::UI::SettingsUI>("settingsPanel");
        ASSERT_TRUE(settings);
        gearAt = CentreOf("settingsGear");
        restartAt = CentreOf("restartButton");
    }

    // Runs frames until a level has loaded and the fader has uncovered it.
    void UntilUncovered() {
        // Both conditions must hold: a load finished since this call, and the fader gone. Checking
        // the fader alone could end the wait before a load has begun. The limit of 300 frames is 5
        // s. The runner is looked up again at the end because it belongs to the level just loaded.
        const int before = loaded;
        for (int i = 0; i < 300 && (loaded == before || Fader().Covering()); ++i) Step(1, kFrame);
        ASSERT_GT(loaded, before);
        ASSERT_FALSE(Fader().Covering());
        runner = &Find("Runner")->GetTransform();
    }
    Morvel::UI::SceneFaderUI& Fader() { return *FindComponent<Morvel::UI::SceneFaderUI>("fader"); }

    engine::Vector2 CentreOf(const std::string& name) {
        auto& rect = static_cast<engine::RectTransform&>(Find(name)->GetTransform());
        // Corners 0 and 2 lie opposite each other, so their average is the centre.
        const auto corners = rect.WorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // Press and release both reach the input before the frame runs, so the game meets a whole tap
    // in one step. The frame's length can be given for tests that space taps exactly.
    void Tap(engine::Vector2 at, float dt = kFrame) {
        engine::Input::System()->PressPointer(at);
        engine::Input::System()->ReleasePointer(at);
        Step(1, dt);
    }
    // A key pressed and released in one frame.
    void Key(engine::KeyCode key) {
        engine::Input::System()->PressKey(key);
        engine::Input::System()->ReleaseKey(key);
        Step(1, kFrame);
    }
    // Runs the level until its finale has opened; the runner runs straight down the track.
    void UntilFinale() {
        // The start tap is left out if a run has already begun. The limit is 60 * 40 = 2400
        // frames, or 40 s of game time. As finaleStarted is not cleared again, this wait works
        // once per test: a second call would return at once.
        if (runStarts == 0) Tap({225, 300});
        for (int i = 0; i < 60 * 40 && !finaleStarted; ++i) Step(1, kFrame);
        ASSERT_TRUE(finaleStarted) << "the runner never reached the finish";
    }
    float RunnerZ() const { return runner->Position().z; }
    bool Shown(const char* name) { return Find(name) != nullptr; }
    bool FinaleInterfaceShown() { return Shown("finalContent") || Shown("Tap Tutorial"); }

    // Where every object of the level stands and how it is turned.
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Pose> LevelPoses() {
        std::vector<Pose> out;
        engine::Scene& level = Scenes().GetSceneAt(1);
        // Collect goes depth first and puts a parent before its children, so the same index in two
        // lists means the same object as long as the level's hierarchy has not changed. Scene 1 is
        // the level.
        for (size_t i = 0; i < level.RootCount(); ++i) Collect(level.Root(i).GetTransform(), out);
        return out;
    }
    static void Collect(engine::Transform& t, std::vector<Pose>& out) {
        out.push_back({t.Position(), t.Rotation()});
        for (size_t i = 0; i < t.ChildCount(); ++i) Collect(t.Child(i), out);
    }

    GameC* game = nullptr;
    FinaleController* finale = nullptr;
    Morvel::UI::SettingsUI* settings = nullptr;
    // Points into the loaded level, so it has to be looked up again after a level change.
    engine::Transform* runner = nullptr;
    engine::Vector2 gearAt, restartAt;
    int runStarts = 0;
    int loadStarts = 0;
    int loaded = 0;
    bool finaleStarted = false;
};

TEST_F(ShippedTapsTest, AGearTapOnTheStartTutorialStartsTheRunPausedAndTheLevelStandsStillUntilThePanelCloses) {
    Tap(gearAt);
    EXPECT_EQ(runStarts, 1) << "the start tap does not look at what it hit";
    EXPECT_TRUE(settings->SettingsOpened());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Taken after the frame that both started the run and opened the panel, so what follows
    // measures the paused time alone.
    const float z = RunnerZ();
    const std::vector<Pose> before = LevelPoses();
    StepSeconds(2.0f, kFrame);
    EXPECT_EQ(RunnerZ(), z);
    const std::vector<Pose> after = LevelPoses();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Compared exactly, with no tolerance: at time scale 0 even a tiny drift means that
        // something in the level runs on real time.
        EXPECT_EQ(after[i].position, before[i].position) << "object " << i;
        EXPECT_EQ(after[i].rotation, before[i].rotation) << "object " << i;
    }
    EXPECT_EQ(FindComponent<engine::Image>("settingsUnderlay")->GetColor().a, 1.0f)
        << "the panel's own fade runs on real time";

    Tap(gearAt);
    EXPECT_FALSE(settings->SettingsOpened());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    StepSeconds(0.5f, kFrame);
    EXPECT_GT(RunnerZ(), z + 1.0f) << "the run goes on";
    EXPECT_EQ(runStarts, 1);
}

TEST_F(ShippedTapsTest, TapsAndKeysOfTheFinaleOpenNoPanelMuteNothingAndRestartNothing) {
    // Where the sound toggle sits, from a panel opened (and closed) before the run.
    Key(engine::KeyCode::Escape);
    StepSeconds(0.3f, kFrame);
    // The toggle can be located only while the panel shows it, hence the 0.3 s for the opening
    // fade. The spot is needed later, when the panel is closed.
    const engine::Vector2 soundAt = CentreOf("soundButton");
    Key(engine::KeyCode::Escape);
    StepSeconds(0.3f, kFrame);
    ASSERT_EQ(runStarts, 0) << "a key is no start tap";

    UntilFinale();
    EXPECT_FALSE(Shown("settingsGear"));
    EXPECT_FALSE(Shown("restartButton"));
    const int loadsBefore = loadStarts;
    const float hitBefore = finale->HitPower();
    // The order would expose a gear that still worked: its tap would open the panel, and the next
    // tap, on the sound toggle's place, could then mute the game. The last tap falls where the
    // restart button was. All five should add to the hit power instead.
    for (engine::Vector2 at : {gearAt, soundAt, gearAt, soundAt, restartAt}) Tap(at);
    Key(engine::KeyCode::Escape);
    Key(engine::KeyCode::R);
    EXPECT_FALSE(engine::Audio::Get().Muted());
    EXPECT_TRUE(SLS::Data().Settings.SoundEnabled.Value());
    EXPECT_FALSE(settings->SettingsOpened());
    EXPECT_FALSE(Shown("vibrationButton"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(loadStarts, loadsBefore) << "the run was not thrown away";
    EXPECT_GT(finale->HitPower(), hitBefore) << "the taps were the finale's";

    // Some frames of the window have already gone by in the taps and keys above, so another full
    // finaleTime runs past its end.
    StepSeconds(finale->finaleTime, kFrame);
    EXPECT_TRUE(Shown("settingsGear")) << "back once the tap window has closed";
    EXPECT_TRUE(Shown("restartButton"));
}

TEST_F(ShippedTapsTest, ASecondTapFortyMillisecondsAfterContinueDoesNotStartTheNextRun) {
    Tap({225, 300});
    ASSERT_EQ(runStarts, 1);
    game->LevelEnd(true);
    StepSeconds(0.6f, kFrame);  // the win screen has faded in
    const engine::Vector2 continueAt = CentreOf("winPanelButton");
    const int loadsBefore = loaded;
    Tap(continueAt);
    // The first tap's own frame took 1/60 s, about 16.7 ms. This one adds the remaining 23.3 ms,
    // so that the second tap comes 40 ms after the first.
    Step(1, 0.04f - kFrame);
    Tap(continueAt, kFrame);  // 40 ms after the first
    // Taps keep coming while the next level shows behind the fader.
    for (int i = 0; i < 300 && (loaded == loadsBefore || Fader().Covering()); ++i) Tap(continueAt, kFrame);
    // The loop above looks at the fader before it taps, so even its last tap fell in a frame that
    // began covered. None of those taps may have started a run.
    ASSERT_GT(loaded, loadsBefore);
    EXPECT_EQ(runStarts, 1) << "no run starts under the fader";
    // The next level brought its own runner; the old pointer must not be used for the checks
    // below.
    runner = &Find("Runner")->GetTransform();
    const float z = RunnerZ();
    StepSeconds(0.5f, kFrame);
    EXPECT_EQ(RunnerZ(), z) << "the runner waits at the start";
    Tap({225, 300});
    EXPECT_EQ(runStarts, 2) << "the first tap on the uncovered level starts it";
}

TEST_F(ShippedTapsTest, ARestartDuringTheTapWindowShowsNoFinaleInterfaceInTheNextFrame) {
    UntilFinale();
    Tap({300, 300});
    ASSERT_TRUE(FinaleInterfaceShown());
    game->RestartLevel();
    // A single frame is allowed, so the finale's interface has to go when the restart begins, not
    // when the reloaded level appears.
    Step(1, kFrame);
    EXPECT_FALSE(Shown("finalContent"));
    EXPECT_FALSE(Shown("Tap Tutorial"));
    EXPECT_TRUE(Shown("settingsGear"));
    EXPECT_TRUE(Shown("restartButton"));
    // The old window's close still arrives in the new level, and shows nothing either.
    for (int i = 0; i < 60 * 3; ++i) {
        // Checked after each of 180 frames, or 3 s, as a panel that flashed up briefly would be
        // missed by one look at the end.
        Step(1, kFrame);
        ASSERT_FALSE(FinaleInterfaceShown()) << "frame " << i;
    }
    EXPECT_TRUE(Shown("settingsGear"));
}

// Escape and R on the game's own interface over small levels.
class ShortcutKeysTest : public InterfaceFixture {
protected:
    // The console case types into the testers' console, which shows only when asked for.
    ShortcutKeysTest() { Runtime().GetSystem<Morvel::UI::DebugOverlays>().shown = true; }
    // A key pressed and released in one frame.
    void Key(engine::KeyCode key) {
        engine::Input::System()->PressKey(key);
        engine::Input::System()->ReleaseKey(key);
        Step();
    }
    Morvel::UI::SettingsUI& Settings() { return *FindComponent<Morvel::UI::SettingsUI>("settingsPanel"); }
};

TEST_F(ShortcutKeysTest, EscapeOpensAndClosesTheSettingsPanelAsTheGearDoesAndPausesTheGame) {
    Start();
    WaitForLevel("Level 1");
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(Settings().SettingsOpened());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Exactly one voice shows that the key made the same click as a tap on the gear, and made it
    // once.
    EXPECT_EQ(engine::Audio::Get().Mixer().ActiveVoices(), 1) << "the gear's click";
    StepSeconds(0.3f);
    EXPECT_NE(Find("vibrationButton"), nullptr);
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Settings().SettingsOpened());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    StepSeconds(0.3f);
    EXPECT_EQ(Find("vibrationButton"), nullptr);
}

TEST_F(ShortcutKeysTest, RRestartsTheLevelOnlyWhereTheRestartButtonCouldBeTapped) {
    Start();
    WaitForLevel("Level 1");
    int loads = 0;
    // Subscribed after the first level has loaded, so the count starts at 0 and the first R makes
    // it 1.
    Game().OnLevelStartLoading.Subscribe([&](int) { ++loads; });
    const int stored = SLS::Data().Game.Level.Value();

    Key(engine::KeyCode::R);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(SLS::Data().Game.Level.Value(), stored);
    Key(engine::KeyCode::R);
    EXPECT_EQ(loads, 1) << "dead while the level loads";
    WaitForLevel("Level 1");

    // setUp brings the game into a state in which the restart button can't be tapped, and undo
    // leads back to a playable level for the next case.
    struct Case {
        const char* name;
        std::function<void()> setUp, undo;
    };
    // Leaving the lose screen loads the level again, and that load is not R's doing, so its undo
    // sets the count back to 0. The final check for exactly one load after the loop relies on this
    // reset: without that case, the first R of the test would still be in the count.
    const Case covered[] = {
        {"the lose screen covers it",
         [&] {
             Game().LevelEnd(false);
             StepSeconds(1.6f);
         },  // after the death beat
         [&] {
             Tap("losePanelButton");
             WaitForLevel("Level 1");
             loads = 0;
         }},
        {"the finale hides it",
         [&] {
             FinaleController::Instance()->StartFinale(0.5f);
             Step();
         },
         [&] { StepSeconds(2.1f); }},
        {"R is typed into the console",
         [&] {
             Tap("qaToggle");
             Tap("qaInput");
         },
         [&] { Tap("qaToggle"); }},
    };
    for (const Case& c : covered) {
        SCOPED_TRACE(c.name);
        c.setUp();
        // Read after setUp, so that the comparison covers just the two key presses.
        const int before = loads;
        Key(engine::KeyCode::R);
        Key(engine::KeyCode::Escape);
        EXPECT_EQ(loads, before);
        EXPECT_FALSE(Settings().SettingsOpened());
        c.undo();
    }
    Key(engine::KeyCode::R);
    EXPECT_EQ(loads, 1) << "and live again afterwards";
}

TEST_F(ShortcutKeysTest, ClosingThePanelGivesBackTheTimeScaleItFoundAndAnythingThatClosesItResumes) {
    Start();
    WaitForLevel("Level 1");
    engine::Time::SetTimeScale(0.3f);  // a slow motion
    Tap("settingsGear");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Tap("settingsGear");
    EXPECT_EQ(engine::Time::TimeScale(), 0.3f);
    Tap("settingsGear");
    // The panel opened at 0.3 and stopped time. If closing it simply put back the value it had
    // found, the game would fall into slow motion again; a scale changed while the panel was open
    // has to win.
    engine::Time::SetTimeScale(1.0f);  // the slow motion ends while the panel is open
    Tap("settingsGear");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "a time scale set meanwhile stands";

    struct Case {
        const char* name;
        std::function<void()> close;
    };
    // Both close the panel without a tap on the gear. The first shows the gear again at once,
    // since the next case has to tap it.
    const Case closers[] = {
        {"hiding the gear",
         [&] {
             Settings().HideSettingsButton();
             Settings().ShowSettingsButton();
         }},
        {"a level change", [&] { Game().RestartLevel(); }},
    };
    for (const Case& c : closers) {
        SCOPED_TRACE(c.name);
        Tap("settingsGear");
        ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
        c.close();
        EXPECT_FALSE(Settings().SettingsOpened());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        StepSeconds(0.3f);
        EXPECT_EQ(Find("vibrationButton"), nullptr);
        // After a restart this waits for the reload. After hiding the gear no load is due, so the
        // wait just runs out its 30 frames and passes, as the level's name is already right.
        WaitForLevel("Level 1");
        StepSeconds(0.6f);
    }
    // Had a closer left the panel marked as open, this tap would close it instead.
    Tap("settingsGear");
    EXPECT_TRUE(Settings().SettingsOpened()) << "the gear's next tap opens the panel";
}

}  // namespace
