/*
 * Checks the win and lose screens in the running main scene: which one shows, how its alpha moves,
 * when its button reacts and what the button does to the stored level. Tests end the level or call
 * the screen directly, step for a set time and read the panel, its content and its button. The
 * waits are chosen around the fade times, so changing a fade means changing them too.
 */
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/interface/InterfaceFixture.h"
#include "ui/WinUI.h"

namespace {

class EndScreenTest : public InterfaceFixture {
protected:
    bool Active(const std::string& name) {
        engine::SceneObject* o = Find(name);
        return o != nullptr;  // Find sees active objects only
    }
    // The CanvasGroup sits on the panel and not on its content, so the alpha can still be read
    // once the content is deactivated.
    float Alpha(const std::string& panel) { return FindComponent<engine::CanvasGroup>(panel)->Alpha(); }
    bool Interactable(const std::string& button) { return FindComponent<engine::Button>(button)->Interactable(); }
    int StoredLevel() { return SLS::Data().Game.Level.Value(); }
};

TEST_F(EndScreenTest, WithoutHideOnInitTheContentStaysActiveButTransparentAndTheButtonKeepsItsSceneState) {
    // Patched before Start, so that the main scene comes up with these values in place.
    Patch("winPanel", "WinUI", "hideOnInit", false);
    Patch("winPanelContent", "", "active", true);
    Start();
    WaitForLevel("Level 1");
    StepSeconds(1.0f);
    EXPECT_TRUE(Active("winPanelContent"));
    EXPECT_EQ(Alpha("winPanel"), 0.0f);
    EXPECT_FALSE(Interactable("winPanelButton")) << "the scene made it non-interactable; Init leaves it so";
    // The hidden-on-init screen next to it is deactivated once its fade-out from 0 has run.
    EXPECT_FALSE(Active("losePanelContent"));
    EXPECT_EQ(Alpha("losePanel"), 0.0f);
}

TEST_F(EndScreenTest, OnlyTheMatchingScreenShowsAndTheWinScreenPlaysItsEffectsEachTime) {
    Start();
    WaitForLevel("Level 1");
    struct Case {
        bool won;
        const char* shown;
        const char* other;
    };
    // Winning comes round twice, so effects that have already run must start again.
    for (const Case c : {Case{true, "winPanel", "losePanel"}, Case{false, "losePanel", "winPanel"},
                         Case{true, "winPanel", "losePanel"}}) {
        SCOPED_TRACE(c.shown);
        // Stopped first, so that IsPlaying below tells whether this LevelEnd started them; after a
        // loss they must stay stopped.
        for (const char* effect : {"Win Confetti 1", "Win Confetti 2"})
            FindComponent<engine::ParticleSystem>(effect)->Stop();
        Game().LevelEnd(c.won);
        StepSeconds(c.won ? 0.6f : 1.6f);  // the lose screen waits a second, for the fall to be seen
        EXPECT_TRUE(Active(std::string(c.shown) + "Content"));
        EXPECT_FLOAT_EQ(Alpha(c.shown), 1.0f);
        EXPECT_TRUE(Interactable(std::string(c.shown) + "Button"));
        EXPECT_FALSE(Active(std::string(c.other) + "Content"));
        EXPECT_EQ(Alpha(c.other), 0.0f);
        for (const char* effect : {"Win Confetti 1", "Win Confetti 2"})
            EXPECT_EQ(FindComponent<engine::ParticleSystem>(effect)->IsPlaying(), c.won) << effect;
        // Leave through the button, as a player does, and wait for the fade-out and the load.
        Tap(std::string(c.shown) + "Button");
        StepSeconds(0.6f);
        EXPECT_FALSE(Active(std::string(c.shown) + "Content"));
    }
}

TEST_F(EndScreenTest, ATapDuringTheFadeInFadesOutFromTheReachedAlphaAndASecondTapDoesNothing) {
    Start();
    WaitForLevel("Level 1");
    Game().LevelEnd(true);
    StepSeconds(0.2f);
    const float reached = Alpha("winPanel");
    // The tap has to land inside the fade-in; near 0 or 1 the checks below could not tell where
    // the fade-out began.
    ASSERT_GT(reached, 0.3f);
    ASSERT_LT(reached, 0.95f);

    Tap("winPanelButton");
    EXPECT_EQ(StoredLevel(), 2) << "continue stores the next level at once";
    EXPECT_FALSE(Interactable("winPanelButton"));
    // The click is dispatched after that frame's tweens: the fade-in had reached atTap.
    const float atTap = Alpha("winPanel");
    EXPECT_GE(atTap, reached);
    EXPECT_LT(atTap, 0.95f);
    Step();
    EXPECT_LT(Alpha("winPanel"), atTap) << "falling from where the fade-in was, not from 1";
    // One frame must take off less than a fifth: from 0.6 the next value has to lie between 0.48
    // and 0.6.
    EXPECT_GT(Alpha("winPanel"), atTap * 0.8f);

    Tap("winPanelButton");  // ignored: the button is dead during the fade-out
    EXPECT_EQ(StoredLevel(), 2);
    // The fade-out is still running after this wait and over 0.1 s later, although it began below
    // full alpha.
    StepSeconds(0.4f);
    EXPECT_TRUE(Active("winPanelContent")) << "the fade-out still runs";
    StepSeconds(0.1f);
    EXPECT_FALSE(Active("winPanelContent"));
    EXPECT_EQ(Alpha("winPanel"), 0.0f);
    WaitForLevel("Level 2");
    // A second continue would have stored 3.
    EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(EndScreenTest, RestartReplaysTheSameLevelWithoutChangingTheStoredNumber) {
    Start();
    WaitForLevel("Level 1");
    Game().LevelEnd(false);
    StepSeconds(1.6f);  // a second for the fall, then the fade-in
    Tap("losePanelButton");
    EXPECT_FALSE(Interactable("losePanelButton"));
    WaitForLevel("Level 1");
    EXPECT_EQ(StoredLevel(), 1);
    StepSeconds(0.6f);
    EXPECT_FALSE(Active("losePanelContent"));
}

TEST_F(EndScreenTest, ShowingAScreenWhileItFadesOutKeepsItUp) {
    Start();
    WaitForLevel("Level 1");
    auto* win = FindComponent<Morvel::UI::WinUI>("winPanel");
    // Calls the screen itself, so no level ends and no level load gets in the way.
    win->Show();
    StepSeconds(0.6f);
    win->Hide();
    StepSeconds(0.2f);
    win->Show();
    // Long enough for the interrupted fade-out to have reached its end, where it would deactivate
    // the content.
    StepSeconds(1.0f);
    EXPECT_TRUE(Active("winPanelContent")) << "the old fade's end did not deactivate the shown screen";
    EXPECT_FLOAT_EQ(Alpha("winPanel"), 1.0f);
    EXPECT_TRUE(Interactable("winPanelButton"));
}

}  // namespace
