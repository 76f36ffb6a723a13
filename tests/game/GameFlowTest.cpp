/*
 * Checks the game flow as GameC reports it: the start-up sequence, the game-over flag, the
 * attempts logged to analytics, overflow of the level number, and the rule for singletons. The
 * GameC tests build a content folder, launch, and count frames, because start-up and level loads
 * spread over several frames. Listeners are added after Launch(), since GameC exists only once the
 * main scene is loaded.
 */
#include <limits>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "game/MonoSingleton.h"
#include "tests/game/GameFixture.h"

namespace {
class GameFlowTest : public GameFixture {};

TEST_F(GameFlowTest, StartUpRunsOneFrameAfterGameCsFirstFrameInOrder) {
    MakeContent(3);
    Launch();
    std::vector<std::string> events;
    // The handlers share one vector, so the final comparison checks order as well as frames. The
    // init and first start notices both fall on frame 2; the analytics state noted with each shows
    // that analytics comes up between them.
    Game().OnInitComplite.Subscribe([&] {
        events.push_back("init@" + std::to_string(Frame()) +
                         (engine::Analytics::Get().IsInitialized() ? " analytics on" : " analytics off"));
    });
    Game().OnLevelStartLoading.Subscribe([&](int n) {
        events.push_back("start " + std::to_string(n) + "@" + std::to_string(Frame()) +
                         (engine::Analytics::Get().IsInitialized() ? " analytics on" : " analytics off"));
    });
    Game().OnLevelLoaded.Subscribe(
        [&](int n) { events.push_back("loaded " + std::to_string(n) + "@" + std::to_string(Frame())); });
    Step(1);
    EXPECT_TRUE(events.empty()) << "nothing happens on GameC's first frame";
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    Step(5);
    EXPECT_EQ(events, (std::vector<std::string>{"init@2 analytics off", "start 1@2 analytics on", "loaded 1@4"}));
    EXPECT_FALSE(Game().GameOver());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "GameC.OnLevelLoaded(1)"));
}

TEST_F(GameFlowTest, ALateListenerMissesOnlyTheFirstStartNotice) {
    MakeContent(3);
    Launch();
    Step(6);
    std::vector<int> heard;
    Game().OnLevelStartLoading.Subscribe([&](int n) { heard.push_back(n); });
    // The start notice for level 1 went out during the six steps above, before the listener
    // existed. NextLevel() announces 2 and the restart announces 2 again.
    Game().NextLevel();
    Step(5);
    Game().RestartLevel();
    Step(5);
    EXPECT_EQ(heard, (std::vector<int>{2, 2}));
}

TEST_F(GameFlowTest, EndingALevelSetsGameOverAndTheNextLoadClearsIt) {
    MakeContent(3);
    Launch();
    Step(6);
    std::vector<bool> ends;
    Game().OnLevelEnd.Subscribe([&](bool win) { ends.push_back(win); });
    Game().LevelEnd(false);
    EXPECT_TRUE(Game().GameOver());
    Game().RestartLevel();
    EXPECT_FALSE(Game().GameOver()) << "cleared as the load starts, before the scene is ready";
    Game().WinLevel();
    EXPECT_TRUE(Game().GameOver());
    EXPECT_EQ(ends, std::vector<bool>{false}) << "WinLevel raises nothing";
}

TEST_F(GameFlowTest, AnalyticsNamesFollowTheirOwnCounter) {
    MakeContent(3);
    Launch();
    Step(6);                // start Level_1
    Game().LevelEnd(true);  // complete Level_1, counter 2
    Game().NextLevel();     // start Level_2
    Step(5);
    Game().LevelEnd(false);  // fail Level_2
    Game().RestartLevel();   // start Level_2
    Step(5);
    Game().LevelEnd(true);                // complete Level_2, counter 3
    Game().LevelEnd(true);                // ignored: no attempt was started
    // Level 30 is far from the counter's 3, so the next start line shows which number names the
    // attempt: it must read Level_3, not Level_30.
    SLS::Data().Game.Level.SetValue(30);  // the debug console
    Game().LoadLevel();                   // start Level_3
    Step(5);
    EXPECT_EQ(Store().GetInt("AH_GA_Level", 0), 3);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"start", "Level_1"}, {"complete", "Level_1"}, {"start", "Level_2"}, {"fail", "Level_2"},
        {"start", "Level_2"}, {"complete", "Level_2"}, {"start", "Level_3"}};
    std::vector<std::string> lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_NE(lines[i].find(expected[i].first), std::string::npos);
        EXPECT_NE(lines[i].find("\"Game\""), std::string::npos);
        EXPECT_NE(lines[i].find("\"" + expected[i].second + "\""), std::string::npos);
    }

    RestartRuntime();  // a new launch keeps the counter
    Launch();
    // Three frames are enough, as the start notice falls on frame 2 and the scene itself is not
    // needed. The lines logged before the restart still count: 7 plus one new start makes 8.
    Step(3);
    ASSERT_EQ(AnalyticsLines().size(), expected.size() + 1);
    EXPECT_NE(AnalyticsLines().back().find("\"Level_3\""), std::string::npos);
}

TEST_F(GameFlowTest, NextLevelAfterTheLargestNumberStillLoadsALevel) {
    MakeContent(3);
    Launch();
    Step(6);
    // One past 2147483647 wraps to -2147483648. Numbers below 1 count back from the last level,
    // and 2147483648 leaves 2 when divided by 3, so the level is 3 - 2 = 1.
    SLS::Data().Game.Level.SetValue(std::numeric_limits<int>::max());  // the debug console
    Game().NextLevel();
    Step(5);
    EXPECT_EQ(SLS::Data().Game.Level.Value(), std::numeric_limits<int>::min());
    EXPECT_EQ(LoadedLevel(), "Level 1");
}

struct Lonely : MonoSingleton<Lonely> {};

TEST_F(GameFlowTest, TheFirstSingletonWinsAndADestroyedOneReadsAsMissing) {
    engine::Scene& scene = LoadScene(R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    EXPECT_EQ(Lonely::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Lonely MonoSingletons is null"));
    // Both references are taken before anything is destroyed, so they do not depend on the root
    // positions after A has gone.
    engine::SceneObject& a = scene.Root(0);
    engine::SceneObject& c = scene.Root(2);
    Lonely* first = a.AddComponent<Lonely>();
    scene.Root(1).AddComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), first);
    engine::Destroy(&a);
    Step(1);
    EXPECT_EQ(Lonely::Instance(), nullptr) << "the duplicate does not take over";
    Lonely* third = c.AddComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), third);
}
}  // namespace
