// The coins of a win: the level's base times the multiplier of the finish-track segment where
// the boss came to rest, added to the stored record once, in the write that records the win.
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "finale/FinishMain.h"
#include "finale/FinishSegment.h"
#include "game/WinCoins.h"
#include "tests/finale/FinaleFixture.h"

namespace {

class WinCoinsTest : public FinaleFixture {
protected:
    void SetUp() override {
        FinaleFixture::SetUp();
        LoadScene(R"({"objects": [{"id": "coins", "name": "WinCoins", "components": [{"type": "WinCoins"}]}]})",
                  "coins.json");
        Step(1, kFrame);
    }

    int StoredCoins() { return SLS::Data().Game.Coins.Value(); }

    // The saved file as it stands on disk once the store's writer has written what it was
    // handed: the record's coins and the analytics level counter.
    struct OnDisk {
        int coins = -1, analyticsLevel = -1;
    };
    OnDisk Saved() {
        engine::PreferenceStore::Get().WaitForWriter();
        std::ifstream in(dataDir.Path() / "prefs.json");
        const auto prefs = nlohmann::json::parse(in, nullptr, false);
        OnDisk saved;
        if (prefs.is_discarded() || !prefs.contains("Data")) return saved;
        const auto record = nlohmann::json::parse(prefs["Data"].get<std::string>());
        saved.coins = record["Game"]["Coins"]["value"];
        saved.analyticsLevel = prefs.value("AH_GA_Level", -1);
        return saved;
    }

    // The boss lying on segment `index` crashes (the wall's call) and the win follows.
    void WinOnSegment(int index) {
        char id[16];
        std::snprintf(id, sizeof id, "Segment %03d", index);
        const float z = Find(id)->GetTransform().Position().z;
        boss->GetTransform().SetPosition({0, 0, z});
        game->WallHit.Raise();
        for (int frame = 0; frame < 200 && wins == 0; ++frame) Step(1, kFrame);
        ASSERT_EQ(wins, 1);
    }
};

}  // namespace

TEST_F(WinCoinsTest, TheWinPaysTheBaseTimesTheRestingSegmentsMultiplierOnceAndTheRecordKeepsIt) {
    struct Case {
        int segment;
        int multiplier;
    };
    // x1 from the boss's start, one more every 12 segments (48 units), x12 on the last stretch.
    const Case cases[] = {{0, 1}, {67, 6}, {134, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE("segment " + std::to_string(c.segment));
        if (&c != cases) {
            RestartRuntime();
            SetUp();
        }
        const int before = StoredCoins();
        const int base = FindComponent<FinishMain>("Finish Track")->baseCoins;
        ASSERT_EQ(base, 10);
        WinOnSegment(c.segment);
        const int paid = base * c.multiplier;
        EXPECT_EQ(WinCoins::Instance()->Awarded(), paid);
        EXPECT_EQ(WinCoins::Instance()->Multiplier(), c.multiplier);
        EXPECT_EQ(StoredCoins(), before + paid);
        // On disk by the frame of the win, beside the analytics counter the win raised.
        const OnDisk saved = Saved();
        EXPECT_EQ(saved.coins, before + paid);
        EXPECT_EQ(saved.analyticsLevel, 2 + static_cast<int>(&c - cases));

        // The boss has no once-only guard: a second crash ends the level again, but pays nothing more.
        game->WallHit.Raise();
        StepSeconds(2.0f);
        EXPECT_EQ(wins, 2);
        EXPECT_EQ(StoredCoins(), before + paid);
        EXPECT_EQ(Saved().coins, before + paid);

        // A restart of the program reads them back.
        const int total = StoredCoins();
        RestartRuntime();
        FinaleFixture::SetUp();  // NOLINT(bugprone-parent-virtual-call): the new runtime, no second WinCoins
        EXPECT_EQ(StoredCoins(), total);
    }
}

TEST_F(WinCoinsTest, ALevelLoadStartsTheNextLevelsAwardAfresh) {
    WinCoins& coins = *WinCoins::Instance();
    coins.Award(10, 3);
    coins.Award(10, 5);  // the same level: ignored
    EXPECT_EQ(coins.Awarded(), 30);
    EXPECT_EQ(StoredCoins(), 30);
    game->RestartLevel();
    EXPECT_EQ(coins.Awarded(), 0);
    EXPECT_EQ(coins.Multiplier(), 0);
    coins.Award(10, 5);
    EXPECT_EQ(StoredCoins(), 80);
}

TEST_F(WinCoinsTest, TheStoredCountStopsAtTheLargestNumberInsteadOfWrapping) {
    SLS::Data().Game.Coins.SetValue(std::numeric_limits<int>::max() - 5);
    WinCoins::Instance()->Award(std::numeric_limits<int>::max(), 12);
    EXPECT_EQ(WinCoins::Instance()->Awarded(), std::numeric_limits<int>::max());
    EXPECT_EQ(StoredCoins(), std::numeric_limits<int>::max());
}

TEST_F(WinCoinsTest, TheFinishTracksMultipliersRiseFromX1ToX12AlongIt) {
    const FinishMain& track = *FindComponent<FinishMain>("Finish Track");
    int previous = 0;
    for (const auto& segment : track.finishSegments) {
        EXPECT_GE(segment->multiplier, previous);
        EXPECT_LE(segment->multiplier, previous + 1);
        previous = segment->multiplier;
    }
    EXPECT_EQ(track.finishSegments.front()->multiplier, 1);
    EXPECT_EQ(track.finishSegments.back()->multiplier, 12);
    // Before the track and beyond it, the end segments' multipliers.
    EXPECT_EQ(track.MultiplierAt(-100), 1);
    EXPECT_EQ(track.MultiplierAt(10000), 12);
    // Each stretch has its label.
    for (int n = 1; n <= 12; ++n) {
        engine::SceneObject* label = Find("Multiplier x" + std::to_string(n));
        ASSERT_NE(label, nullptr) << n;
        EXPECT_EQ(label->GetTransform().Find("Text")->Owner().GetComponent<engine::Text>()->GetText(),
                  "x" + std::to_string(n));
    }
}
