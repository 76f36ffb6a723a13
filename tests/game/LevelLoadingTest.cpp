/*
 * Follows a level request from its stored number to the loaded scene: the number wraps onto the
 * build list, the start is announced, the old level is unloaded, the new one is loaded additively,
 * and the loaded notice follows a frame later. The main scene stays at position 0 and the level
 * sits at position 1, which is where the checks look for it. Further tests cover overlapping
 * requests, a test scene played from its file, and loads that fail or have no provider.
 */
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "tests/game/GameFixture.h"

namespace {
class LevelLoadingTest : public GameFixture {
protected:
    // Both accessors dereference without a check, so they can be used only after Launch(), and
    // Provider() only when the main scene was made with a provider.
    LevelsController& Levels() { return *LevelsController::Instance(); }
    SceneLevelsProvider& Provider() { return *FindComponent<SceneLevelsProvider>("Levels"); }
    bool LoggedAnError() const { return log.Contains(engine::LogLevel::Error, ""); }
};

TEST_F(LevelLoadingTest, LevelNumbersWrapOntoTheExistingLevels) {
    MakeContent(10);
    Launch();
    struct Row {
        int n, k0, k3;
    };
    // With offset 0 the ten levels simply repeat: 11 gives 1 and 16 gives 6. With offset 3 the
    // first pass is complete, then only levels 4 to 10 repeat: 11 gives 4, 17 gives 10 and 18
    // gives 4 again. Numbers below 1 count back from the last level and ignore the offset: -23
    // gives 10 - 3 = 7 in both columns.
    const Row rows[] = {{1, 1, 1},   {10, 10, 10}, {11, 1, 4}, {16, 6, 9},    {17, 7, 10}, {18, 8, 4},
                        {20, 10, 6}, {0, 10, 10},  {-1, 9, 9}, {-10, 10, 10}, {-23, 7, 7}};
    for (const Row& r : rows) {
        Levels().levelOffset = 0;
        EXPECT_EQ(Levels().AdjustLevelNumber(r.n), r.k0) << "n = " << r.n << ", offset 0";
        Levels().levelOffset = 3;
        EXPECT_EQ(Levels().AdjustLevelNumber(r.n), r.k3) << "n = " << r.n << ", offset 3";
    }
}

TEST_F(LevelLoadingTest, StoredLevelPicksTheSceneAndTheNoticeCarriesTheUnwrappedNumber) {
    struct Case {
        int stored;
        const char* scene;
    };
    for (Case c : {Case{1, "Level 1"}, Case{0, "Level 3"}, Case{5, "Level 2"}, Case{-2, "Level 1"}}) {
        SCOPED_TRACE(c.stored);
        RestartRuntime();
        MakeContent(3);
        // Drops the record left by the previous case before Launch() can read it.
        Store().DeleteKey("Data");
        Launch();
        // Set before the first step, which is in time because the start-up request goes out on
        // frame 2. With three levels, 0 becomes 3, 5 becomes 2 and -2 becomes 1, while both
        // notices keep the stored number.
        SLS::Data().Game.Level.SetValue(c.stored);
        std::vector<int> starts, loads;
        Game().OnLevelStartLoading.Subscribe([&](int n) { starts.push_back(n); });
        Game().OnLevelLoaded.Subscribe([&](int n) { loads.push_back(n); });
        Step(6);
        EXPECT_EQ(LoadedLevel(), c.scene);
        EXPECT_EQ(starts, std::vector<int>{c.stored});
        EXPECT_EQ(loads, std::vector<int>{c.stored});
        EXPECT_EQ(Scenes().SceneCount(), 2);
        EXPECT_EQ(Scenes().ActiveScene(), &Scenes().GetSceneAt(0)) << "activateNewScene is off";
    }
}

TEST_F(LevelLoadingTest, LoadedNoticeComesOneFrameAfterTheSceneLoaded) {
    MakeContent(3);
    Launch();
    int sceneFrame = -1, noticeFrame = -1, requestFrame = -1;
    // Subscribed once the main scene is in, so the frame recorded is that of the level scene.
    Scenes().SceneLoaded.Subscribe([&](engine::Scene&) { sceneFrame = Frame(); });
    Game().OnLevelStartLoading.Subscribe([&](int) { requestFrame = Frame(); });
    Game().OnLevelLoaded.Subscribe([&](int) { noticeFrame = Frame(); });
    Step(6);
    ASSERT_GT(sceneFrame, 0);
    EXPECT_EQ(noticeFrame, sceneFrame + 1);

    // A change of level: unload, additive load, one frame; three frames end to end.
    Game().NextLevel();
    const int asked = Frame();
    Step(5);
    EXPECT_EQ(LoadedLevel(), "Level 2");
    EXPECT_EQ(noticeFrame - asked, 3);
    EXPECT_EQ(requestFrame, asked);
}

TEST_F(LevelLoadingTest, RestartingLoadsAFreshCopyOfTheSameLevel) {
    MakeContent(3);
    Launch();
    Step(6);
    engine::Ref<engine::SceneObject> old(&Scenes().GetSceneAt(1).Root(0));
    // The new name marks the old copy: a scene that was kept and reused would still answer
    // "Touched" below.
    old->SetName("Touched");
    Game().RestartLevel();
    Step(5);
    EXPECT_FALSE(old) << "the old copy is gone";
    EXPECT_EQ(LoadedLevel(), "Level 1");
    EXPECT_EQ(Scenes().SceneCount(), 2);
}

TEST_F(LevelLoadingTest, OverlappingLoadsLeaveOneLevelSceneAtTheNextLoad) {
    MakeContent(3);
    Launch();
    Step(6);
    Game().NextLevel();
    // The stored level goes from 1 to 3 without a frame in between, so the restart further down
    // must end with Level 3 alone.
    Game().NextLevel();  // not serialised: both loads run
    Step(6);
    Game().RestartLevel();
    Step(8);
    EXPECT_EQ(Scenes().SceneCount(), 2);
    EXPECT_EQ(LoadedLevel(), "Level 3");
}

// Two loads at once: both clear the old level (one unload, waited for by both) and the scene
// made active is the one at position 1, whichever load finishes last.
TEST_F(LevelLoadingTest, OverlappingLoadsActivateTheSceneAtPosition1AndLogNoError) {
    MakeContent(3);
    Launch();
    Step(6);
    Provider().activateNewScene = true;
    log.Clear();
    Game().NextLevel();
    Game().NextLevel();
    Step(6);
    // Guards GetSceneAt(1) below. The exact count is left open, since each of the two loads may
    // have left a level scene.
    ASSERT_GE(Scenes().SceneCount(), 2);
    EXPECT_EQ(Scenes().ActiveScene(), &Scenes().GetSceneAt(1));
    EXPECT_FALSE(LoggedAnError());
    Game().RestartLevel();
    Step(8);
    EXPECT_EQ(Scenes().SceneCount(), 2);
    EXPECT_EQ(Scenes().ActiveScene(), &Scenes().GetSceneAt(1));
    EXPECT_FALSE(LoggedAnError());
}

// A level file outside the build list, played beside the main scene: every request loads it
// again from its file, so edits show at the next restart.
TEST_F(LevelLoadingTest, APlayedTestSceneIsLoadedAgainFromItsFileAtEveryRequest) {
    MakeContent(3);
    content.Write("scenes/draft.json", R"({"objects": [{"id": "d", "name": "Draft"}]})");
    Scenes().LoadBuildList();
    Scenes().LoadSceneNow(0);
    Scenes().LoadSceneNow("scenes/draft.json", engine::LoadSceneMode::Additive);
    Provider().activateNewScene = true;
    // Called before the first step, so the start-up request already goes to the draft at position
    // 1 instead of level 1.
    Provider().PlayTestScene();
    int loads = 0;
    Game().OnLevelLoaded.Subscribe([&](int) { ++loads; });
    Step(8);
    EXPECT_EQ(LoadedLevel(), "Draft");
    EXPECT_EQ(loads, 1);
    engine::Ref<engine::SceneObject> first(&Scenes().GetSceneAt(1).Root(0));

    // Only the file changes here, so the new name can appear only if the next request reads it
    // again.
    content.Write("scenes/draft.json", R"({"objects": [{"id": "d", "name": "Draft, edited"}]})");
    Game().NextLevel();
    Step(8);
    EXPECT_FALSE(first) << "the old copy is gone";
    EXPECT_EQ(LoadedLevel(), "Draft, edited");
    EXPECT_EQ(Scenes().SceneCount(), 2);
    EXPECT_EQ(Scenes().ActiveScene(), &Scenes().GetSceneAt(1));
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(LoggedAnError());
}

// The routine on its own: scenes behind position 1 go, the scene at position 1 comes back fresh,
// and no loaded notice is raised.
TEST_F(LevelLoadingTest, TheTestSceneRoutineReloadsTheSceneAtPosition1Only) {
    MakeContent(3);
    Launch();
    Step(6);
    // The main scene has build index 0, so index 3 is level 3. It lands at position 2, behind
    // level 1, and must be gone afterwards.
    Scenes().LoadSceneNow(3, engine::LoadSceneMode::Additive);
    int loads = 0;
    Game().OnLevelLoaded.Subscribe([&](int) { ++loads; });
    engine::Ref<engine::SceneObject> old(&Scenes().GetSceneAt(1).Root(0));
    Provider().TestScene();
    Step(8);
    EXPECT_FALSE(old);
    EXPECT_EQ(Scenes().SceneCount(), 2);
    EXPECT_EQ(LoadedLevel(), "Level 1");
    EXPECT_EQ(Scenes().ActiveScene(), &Scenes().GetSceneAt(0)) << "activateNewScene is off";
    EXPECT_EQ(loads, 0);
}

TEST_F(LevelLoadingTest, ALevelThatFailsToLoadIsNotAnnouncedAsLoaded) {
    MakeContent(3);
    // Replaces the good file that MakeContent() wrote, so it has to come after that call. Level 1
    // still loads, and only the request for level 2 meets the unknown component type.
    content.Write("scenes/level2.json", R"({"objects": [{"id": "x", "components": [{"type": "NoSuchThing"}]}]})");
    Launch();
    Step(6);
    int loads = 0;
    Game().OnLevelLoaded.Subscribe([&](int) { ++loads; });
    log.Clear();
    Game().NextLevel();
    Step(6);
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level scene 2 could not be loaded"));
}

TEST_F(LevelLoadingTest, WithoutAProviderRequestsOnlyAnnounceTheStart) {
    MakeContent(3, 0.0f, 0, false);
    Launch();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Провайдер не выбран! Так это не работает"));
    int loadingStarts = 0, loads = 0;
    Levels().OnLevelLoadingStart.Subscribe([&] { ++loadingStarts; });
    Game().OnLevelLoaded.Subscribe([&](int) { ++loads; });
    Step(8);
    EXPECT_EQ(Levels().LevelsCount(), 0);
    EXPECT_EQ(loadingStarts, 1);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(Scenes().SceneCount(), 1);
}

TEST_F(LevelLoadingTest, ReloadBeforeAnyLevelWasRequestedOnlyWarns) {
    MakeContent(3);
    Launch();
    // No step has run yet, so there is no requested level to repeat. The second Reload() below
    // comes after the start-up load and replaces the level, leaving two scenes.
    Levels().Reload();
    Step(4);  // the start-up load follows normally
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Reload ignored"));
    Levels().Reload();
    Step(4);
    EXPECT_EQ(LoadedLevel(), "Level 1");
    EXPECT_EQ(Scenes().SceneCount(), 2);
}

TEST_F(LevelLoadingTest, ABuildListWithoutLevelScenesIsAContentError) {
    MakeContent(0);
    try {
        Launch();
        // FAIL() returns from the test rather than throwing a ContentError, so the handler below
        // sees only what Launch() threw.
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("at least one level scene"), std::string::npos) << e.what();
    }
}
}  // namespace
