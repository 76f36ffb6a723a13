/*
 * Tests what covers a level change: the fader image, opaque during the load and then fading to
 * clear, and the loading label with its running dots. The fader tests use the main scene and
 * follow real level changes, while the label tests load a tiny scene of their own and control the
 * frame time.
 */
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/interface/InterfaceFixture.h"
#include "ui/LoadingScreen.h"

namespace {

class FaderTest : public InterfaceFixture {
protected:
    float Alpha() { return FindComponent<engine::Image>("fader")->GetColor().a; }
    bool LoadingShown() { return Find("loading") != nullptr; }

    // From a level change's first frame: opaque, with the loading label, until `level` is there,
    // then a fade to clear over half a second.
    void ExpectOpaqueThenFade(const std::string& level) {
        EXPECT_EQ(Alpha(), 1.0f);
        EXPECT_TRUE(LoadingShown());
        int opaqueFrames = 0;
        // After a restart the level has the same name as before, so the name alone proves nothing;
        // the loop also waits for a load notice that has not been counted yet.
        while (LoadedLevel() != level || loadedNotices == seenNotices) {
            ASSERT_EQ(Alpha(), 1.0f) << "opaque while the level loads";
            // The limit keeps a load that never finishes from looping forever.
            ASSERT_LT(++opaqueFrames, 30);
            Step();
        }
        seenNotices = loadedNotices;
        EXPECT_FALSE(LoadingShown());
        StepSeconds(0.25f);
        EXPECT_GT(Alpha(), 0.0f);
        // At half time out-quad has covered 1 - 0.5 * 0.5 = 0.75 of the way, which leaves an alpha
        // near 0.25.
        EXPECT_LT(Alpha(), 0.5f) << "out-quad: past half way at half time";
        StepSeconds(0.3f);
        EXPECT_EQ(Alpha(), 0.0f);
    }
};

TEST_F(FaderTest, EveryLevelChangeIsCoveredThenFadedIn) {
    Start();
    Step();  // the fader's first frame, before the first load starts
    SCOPED_TRACE("start-up");
    ExpectOpaqueThenFade("Level 1");
    {
        SCOPED_TRACE("restart");
        Tap("restartButton");
        ExpectOpaqueThenFade("Level 1");
    }
    {
        SCOPED_TRACE("next level");
        Game().LevelEnd(true);
        StepSeconds(0.6f);
        Tap("winPanelButton");
        ExpectOpaqueThenFade("Level 2");
    }
}

TEST_F(FaderTest, ALevelChangeDuringTheFadeOutLoadsBehindAnOpaqueImage) {
    Start();
    WaitForLevel("Level 1");
    StepSeconds(0.1f);
    ASSERT_LT(Alpha(), 1.0f);
    ASSERT_GT(Alpha(), 0.0f);
    Tap("restartButton");
    ExpectOpaqueThenFade("Level 1");
}

class LoadingLabelTest : public testing_support::HeadlessFixture {
protected:
    void Load(float dotsSpeed, bool active = true) {
        LoadScene(R"({"objects": [
            {"id": "canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
            {"id": "label", "name": "label", "parent": "canvas", "active": )" +
                  std::string(active ? "true" : "false") +
                  R"(, "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "designer text"},
              {"type": "LoadingScreen", "loadingTMP": "label", "dotsSpeed": )" +
                  std::to_string(dotsSpeed) + "}]}]}");
    }
    std::string Label() { return FindComponent<engine::Text>("label")->GetText(); }
};

TEST_F(LoadingLabelTest, TheDotsFollowTheGameTimeAtTheDotsSpeed) {
    struct Case {
        float dotsSpeed;
        std::vector<std::pair<int, const char*>> frames;  // 50 ms frames stepped in total -> label
    };
    // The expected dots are the whole part of time * dotsSpeed, modulo 4. At speed 1, 50 frames
    // are 2.5 s and give two dots, and 90 frames are 4.5 s and wrap to none; at speed 2, 44 frames
    // are 2.2 s and have wrapped already.
    const Case cases[] = {
        {1, {{1, "Loading"}, {30, "Loading."}, {50, "Loading.."}, {70, "Loading..."}, {90, "Loading"}}},
        {2, {{6, "Loading"}, {12, "Loading."}, {24, "Loading.."}, {34, "Loading..."}, {44, "Loading"}}},
        {0, {{1, "Loading"}, {30, "Loading"}, {70, "Loading"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dotsSpeed);
        // A fresh runtime starts the game time again from zero, which the frame counts rely on.
        RestartRuntime();
        Load(c.dotsSpeed);
        int stepped = 0;
        for (auto [frame, label] : c.frames) {
            Step(frame - stepped, 0.05f);
            stepped = frame;
            EXPECT_EQ(Label(), label) << "at " << engine::Time::Now() << " s";
        }
    }
}

TEST_F(LoadingLabelTest, ALabelShownLateStartsAtTheDotsOfTheGameTime) {
    Load(1, false);
    StepSeconds(2.5f);
    // Find does not see inactive objects, so the label is reached as the canvas's child.
    Find("canvas")->GetTransform().Child(0).Owner().SetActive(true);
    Step();
    EXPECT_EQ(Label(), "Loading..");
}

}  // namespace
