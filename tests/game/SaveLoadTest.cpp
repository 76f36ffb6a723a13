/*
 * These tests check when the game's progress is written to the preference store and what a new
 * launch makes of the text it finds there. The record is JSON text under the key "Data";
 * restarting the runtime stands for a new launch, and the store's contents outlast it. A level
 * start writes the record, and so does a changed value, unless a cool-down from an earlier write
 * makes it wait. Text that can't be read in full is copied to another key before a new record
 * takes its place.
 */
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"

namespace {
// Compared as a whole string, so the order of the keys and the lack of spaces count as well as the
// values.
constexpr const char* kNewGame =
    R"({"Game":{"Level":{"value":1},"Coins":{"value":0}},"Settings":{"SoundEnabled":{"value":true},"VibrationEnabled":{"value":true}}})";

class SaveLoadTest : public GameFixture {
protected:
    std::string Stored() { return Store().GetString("Data", ""); }
};

TEST_F(SaveLoadTest, NewGameRecordIsWrittenExactlyAtTheFirstLevelStart) {
    MakeContent(3);
    Launch();
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
    Step(1);  // GameC's first frame
    EXPECT_FALSE(Store().HasKey("Data"));
    Step(1);  // the start-up step: first level start
    EXPECT_EQ(Stored(), kNewGame);
    Step(1);
    RestartRuntime();  // a new launch reads what the store kept
    Launch();
    EXPECT_EQ(SLS::Data().ToJson(), kNewGame);
}

TEST_F(SaveLoadTest, ChangesDuringTheCoolDownAreWrittenTogetherWhenItEnds) {
    MakeContent(3, 2.0f);
    Launch();
    StepSeconds(3.0f);  // past the level start's cool-down
    StoredValue<int>& coins = SLS::Data().Game.Coins;
    std::vector<std::pair<double, std::string>> writes;
    // Steps frame by frame and notes the time and text whenever the stored record differs after a
    // frame. The small amount taken off the end time keeps rounding in the summed clock from
    // adding a frame.
    auto stepWatching = [&](float seconds) {
        double until = Runtime().Clock().unscaledTime + seconds - 1e-6;
        while (Runtime().Clock().unscaledTime < until) {
            std::string before = Stored();
            Step(1);
            if (Stored() != before) writes.push_back({engine::Time::Now(), Stored()});
        }
    };
    const double t0 = engine::Time::Now();
    // This write happens before the watching starts, so it isn't counted; it begins the 2 s
    // cool-down that the next two changes fall into.
    coins.SetValue(1);
    EXPECT_NE(Stored().find(R"("Coins":{"value":1})"), std::string::npos) << "no cool-down runs: written at once";
    stepWatching(0.5f);
    coins.SetValue(2);
    stepWatching(0.5f);
    coins.SetValue(3);
    stepWatching(3.0f);
    // The changes at about 0.5 and 1.0 s share one write at 2.0 s, which holds the latest value,
    // 3. Watching on to 4 s shows that no second write follows.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_NEAR(writes[0].first - t0, 2.0, 2.0 / 60.0);
    EXPECT_NE(writes[0].second.find(R"("Coins":{"value":3})"), std::string::npos);
}

TEST_F(SaveLoadTest, ContinuingAfterAWinWritesAtOnceWithoutACoolDownAndOnlyAtTheStartDuringOne) {
    for (float saveDelay : {0.0f, 5.0f}) {
        SCOPED_TRACE(saveDelay);
        RestartRuntime();
        MakeContent(3, saveDelay);
        // The store survives the restart, so the record of the previous pass has to go first.
        Store().DeleteKey("Data");
        Launch();
        StepSeconds(saveDelay == 0.0f ? 0.2f : 1.0f);  // the level start's cool-down still runs for 5 s
        std::string atChange;
        // Keeps the stored text as it is at the moment the level changes, which tells a write made
        // by the change from the later one at the level start.
        SLS::Data().Game.Level.OnValueChanged.Subscribe([&](int) { atChange = Stored(); });
        const int before = SLS::Data().Game.Level.Value();
        Game().LevelEnd(true);
        Game().NextLevel();
        // The closing brace is part of the search, so level 2 can't be mistaken for 20.
        const std::string level = R"("Level":{"value":)" + std::to_string(before + 1) + "}";
        if (saveDelay == 0.0f)
            EXPECT_NE(atChange.find(level), std::string::npos) << "the change itself was written";
        else
            EXPECT_EQ(atChange.find(level), std::string::npos) << "the change only marked a pending request";
        EXPECT_NE(Stored().find(level), std::string::npos) << "the level start wrote it";
    }
}

TEST_F(SaveLoadTest, UnreadableOrIncompleteRecordsNeverLoseTheStoredText) {
    struct Case {
        const char* text;
        int level, coins;
        bool sound;
        bool keptAside;
    };
    // Missing fields take their defaults and cause no copy. A field of the wrong kind falls back
    // alone: with the level "seven", the coins stay 5 and the sound stays off, but the whole text
    // is kept aside. The number 1.5 is no integer and 18446744073709551615 doesn't fit an int, so
    // both give level 1.
    const Case cases[] = {
        {R"({"Game":{"Level":{"value":7}}})", 7, 0, true, false},
        {"{}", 1, 0, true, false},
        {R"({"Game":{"Level":{"value":"seven"},"Coins":{"value":5}},"Settings":{"SoundEnabled":{"value":false}}})", 1,
         5, false, true},
        {R"({"Game":{"Level":{"value":1.5}}})", 1, 0, true, true},
        {R"({"Game":{"Level":{"value":18446744073709551615}}})", 1, 0, true, true},
        {R"({"Game":[1,2]})", 1, 0, true, true},
        {"not json at all", 1, 0, true, true},
        {"[]", 1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RestartRuntime();
        MakeContent(1);
        // A copy left by the case before would make the next one go to a numbered key.
        Store().DeleteKey("Data.unreadable");
        Store().SetString("Data", c.text);
        // Only warnings from this launch may count below.
        log.Clear();
        Launch();
        SaveLoadData& data = SLS::Data();
        EXPECT_EQ(data.Game.Level.Value(), c.level);
        EXPECT_EQ(data.Game.Coins.Value(), c.coins);
        EXPECT_EQ(data.Settings.SoundEnabled.Value(), c.sound);
        EXPECT_TRUE(data.Settings.VibrationEnabled.Value());
        EXPECT_EQ(Store().GetString("Data.unreadable", ""), c.keptAside ? c.text : "");
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Data.unreadable"), c.keptAside);
        Step(3);  // the level start writes a complete record
        SaveLoadData reread;
        EXPECT_TRUE(reread.ReadJson(Store().GetString("Data", "")));
    }
}

TEST_F(SaveLoadTest, ASecondUnreadableRecordDoesNotReplaceTheFirstCopy) {
    MakeContent(1);
    Store().SetString("Data", "first");
    Launch();
    Step(1);  // the store writes at the end of the frame
    RestartRuntime();
    Store().SetString("Data", "second");
    Launch();
    EXPECT_EQ(Store().GetString("Data.unreadable", ""), "first");
    // A taken key is not overwritten; the next copy gets a number added to its name.
    EXPECT_EQ(Store().GetString("Data.unreadable.2", ""), "second");
}

TEST_F(SaveLoadTest, ARecordStoredAsANumberIsKeptAsideAndANewRecordStarts) {
    struct Case {
        const char* what;
        // A function rather than a value, because each case stores a different type through its
        // own setter.
        void (*store)(engine::PreferenceStore&);
        const char* keptText;
    };
    const Case cases[] = {
        {"int", [](engine::PreferenceStore& s) { s.SetInt("Data", 12); }, "12"},
        {"float", [](engine::PreferenceStore& s) { s.SetFloat("Data", 2.5f); }, "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartRuntime();
        MakeContent(1);
        Store().DeleteKey("Data.unreadable");
        c.store(Store());
        log.Clear();
        Launch();
        EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
        // The number is kept as text, so it can be read back as a string like any other copy.
        EXPECT_EQ(Store().GetString("Data.unreadable", ""), c.keptText);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is a number"));
        Step(3);
        SaveLoadData reread;
        EXPECT_TRUE(reread.ReadJson(Store().GetString("Data", ""))) << "a whole record replaced the number";
    }
}
}  // namespace
