// The win screen reflects the run: stars earned by the finale's total power pop in one after
// the other, and the coins the win paid count up, the level's coin counter counting along.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "finale/FinaleController.h"
#include "game/WinCoins.h"
#include "tests/interface/InterfaceFixture.h"
#include "ui/StarsUI.h"
#include "ui/WinUI.h"

namespace {

class WinScreenTest : public InterfaceFixture {
protected:
    void SetUp() override {
        Patch("finale", "FinaleController", "powerDecreaseSpeed", 0.0);  // every tap's power stays
        Start();
        WaitForLevel("Level 1");
        win = FindComponent<Morvel::UI::WinUI>("winPanel");
    }

    // A finale at `levelPower` with `taps` taps (0.15 hit power each), run to its end.
    void PlayFinale(float levelPower, int taps) {
        FinaleController::Instance()->StartFinale(levelPower);
        for (int i = 0; i < taps; ++i) {
            engine::Input::System()->PressPointer({100, 300});
            engine::Input::System()->ReleasePointer({100, 300});
            Step();
        }
        StepSeconds(2.1f);
    }

    // The slots showing an earned star, as "*" (earned) and "." (empty).
    std::string Stars() {
        std::string shown;
        for (const auto& slot : FindComponent<Morvel::UI::StarsUI>("winStars")->stars)
            shown += slot->GetSprite() && slot->GetSprite()->Name().find("star.png") != std::string::npos ? '*' : '.';
        return shown;
    }
    std::string Text(const char* name) { return FindComponent<engine::Text>(name)->GetText(); }

    Morvel::UI::WinUI* win = nullptr;
};

}  // namespace

TEST_F(WinScreenTest, TheTotalPowerEarnsOneStarBelowPoint4TwoBelowPoint75AndThreeFromThere) {
    struct Case {
        float totalPower;
        int stars;
    };
    for (const Case c : {Case{0, 1}, Case{0.39f, 1}, Case{0.4f, 2}, Case{0.74f, 2}, Case{0.75f, 3}, Case{1, 3}})
        EXPECT_EQ(win->StarsFor(c.totalPower), c.stars) << "total power " << c.totalPower;
}

TEST_F(WinScreenTest, TheEarnedStarsPopInOneAfterTheOtherAsTheScreenFadesInAndTheRestStayEmpty) {
    PlayFinale(0.5f, 7);  // hit power 1 x level power 0.5
    ASSERT_FLOAT_EQ(FinaleController::Instance()->TotalPower(), 0.5f);
    Game().LevelEnd(true);
    std::vector<std::string> seen{Stars()};
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        if (Stars() != seen.back()) seen.push_back(Stars());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"...", "*..", "**."}));
    // Popped to full size; the empty slot was never touched.
    for (const char* slot : {"winStar1", "winStar2", "winStar3"})
        EXPECT_FLOAT_EQ(Find(slot)->GetTransform().LocalScale().x, 1.0f) << slot;
}

TEST_F(WinScreenTest, TheWinsCoinsCountUpWithTheCoinCounterAndEndOnTheStoredTotal) {
    SLS::Data().Game.Coins.SetValue(100);
    PlayFinale(1.0f, 7);
    WinCoins::Instance()->Award(10, 6);
    ASSERT_EQ(SLS::Data().Game.Coins.Value(), 160);
    Game().LevelEnd(true);
    EXPECT_EQ(Text("winMultiplierLabel"), "x6");
    std::vector<int> won, counter;
    for (int frame = 0; frame < 150; ++frame) {
        won.push_back(std::stoi(Text("winCoinsLabel").substr(1)));
        counter.push_back(std::stoi(Text("coinsLabel")));
        Step();
    }
    EXPECT_EQ(Text("winCoinsLabel"), "+60");
    EXPECT_EQ(Text("coinsLabel"), "160");
    EXPECT_EQ(won.front(), 0);
    EXPECT_EQ(counter.front(), 100) << "the counter starts from the count before the win";
    for (size_t i = 1; i < won.size(); ++i) {
        EXPECT_GE(won[i], won[i - 1]);
        EXPECT_EQ(counter[i], 100 + won[i]) << "the counter follows the count, frame " << i;
    }
    // Some frames on the way between the ends: a count, not a jump.
    EXPECT_GT(std::count_if(won.begin(), won.end(), [](int n) { return n > 0 && n < 60; }), 20);
}

TEST_F(WinScreenTest, LeavingDuringTheCountShowsTheTotalsAtOnce) {
    SLS::Data().Game.Coins.SetValue(5);
    PlayFinale(1.0f, 7);
    WinCoins::Instance()->Award(10, 11);
    Game().LevelEnd(true);
    StepSeconds(0.6f);
    ASSERT_LT(std::stoi(Text("winCoinsLabel").substr(1)), 110);
    Tap("winPanelButton");
    EXPECT_EQ(Text("winCoinsLabel"), "+110");
    EXPECT_EQ(Text("coinsLabel"), "115");
    EXPECT_EQ(Stars(), "***");
}
