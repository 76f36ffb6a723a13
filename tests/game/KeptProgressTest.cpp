// The record is never behind the player: a win is stored at the win, and a save held back by the
// cool-down is written when the program ends or is suspended.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/ProgramEnd.h"
#include "tests/game/GameFixture.h"

namespace {

class KeptProgressTest : public GameFixture {
protected:
    // The preference file as it is on disk once the store's writer has written what it was
    // handed, parsed.
    nlohmann::json OnDisk() {
        Store().WaitForWriter();
        return nlohmann::json::parse(testing_support::ReadFile(Store().FilePath()), nullptr, false);
    }
    // The stored level in the record on disk.
    int LevelOnDisk() {
        const nlohmann::json prefs = OnDisk();
        return nlohmann::json::parse(prefs["Data"].get<std::string>())["Game"]["Level"]["value"].get<int>();
    }
};

TEST_F(KeptProgressTest, AWinStoresTheNextLevelAndTheAnalyticsCountInTheSameWrite) {
    MakeContent(4, 5.0f);  // a long cool-down: the win does not wait for it
    Launch();
    Step(6);
    SLS::Data().Game.Level.SetValue(5);  // the debug console, during the level start's cool-down
    Game().RestartLevel();
    Step(3);
    std::vector<std::string> notices;
    Game().OnLevelStartLoading.Subscribe([&](int n) { notices.push_back("start " + std::to_string(n)); });
    Game().OnLevelEnd.Subscribe([&](bool won) {
        // Already on disk when the end screen is told, both halves of the win.
        notices.push_back(std::string(won ? "won" : "lost") + ", on disk level " + std::to_string(LevelOnDisk()) +
                          " counter " + OnDisk()["AH_GA_Level"].dump());
    });
    Game().LevelEnd(true);
    Game().LevelEnd(true);  // a second report of the same win changes nothing
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 6);
    Game().NextLevel();  // CONTINUE loads the stored level, without a second advance
    EXPECT_EQ(notices, (std::vector<std::string>{"won, on disk level 6 counter 2", "won, on disk level 6 counter 2",
                                                 "start 6"}));
    Step(4);
    EXPECT_EQ(LoadedLevel(), "Level 2") << "6 wraps onto the four levels";
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 6);

    // A loss stores nothing new, and CONTINUE without a stored win still moves one level on.
    Game().LevelEnd(false);
    Game().RestartLevel();
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 6);
    Game().NextLevel();
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 7);
}

TEST_F(KeptProgressTest, ASaveWaitingForTheCoolDownIsWrittenAtSuspendAndAtShutDown) {
    MakeContent(2, 5.0f);
    Launch();
    Step(6);  // the level start wrote the record and its cool-down runs for five seconds
    SLS::Data().Settings.SoundEnabled.SetValue(false);
    Step(2);
    EXPECT_NE(OnDisk()["Data"].get<std::string>().find(R"("SoundEnabled":{"value":true})"), std::string::npos)
        << "waiting for the cool-down";
    engine::Suspend();  // the page is hidden
    EXPECT_NE(OnDisk()["Data"].get<std::string>().find(R"("SoundEnabled":{"value":false})"), std::string::npos);

    SLS::Data().Settings.VibrationEnabled.SetValue(false);
    Step(2);
    RestartRuntime();  // the program ends
    EXPECT_NE(OnDisk()["Data"].get<std::string>().find(R"("VibrationEnabled":{"value":false})"), std::string::npos);
}

}  // namespace
