/*
 * Drives the whole game headlessly and reads back the music player's state: the looping section,
 * the layer over it and the stinger. Section names are looked up in the "game" track and compared
 * as indices, with -1 meaning that nothing plays in that place. Levels change the way a player
 * changes them, by ending one and tapping the win panel's button. One test swaps in a recording
 * device to look at the mixed samples, and another patches in a bad section name to read the load
 * error.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "finale/FinaleController.h"
#include "tests/interface/InterfaceFixture.h"
#include "tests/interface/RecordingDevice.h"

namespace {

class MusicDirectorTest : public InterfaceFixture {
protected:
    static engine::MusicPlayer& Music() { return engine::Audio::Get().Music(); }
    static int SectionOf(const char* name) { return engine::Audio::Get().FindMusic("game")->FindSection(name); }
    void NextLevel(const std::string& name) {
        Game().LevelEnd(true);
        StepSeconds(0.6f);
        Tap("winPanelButton");
        WaitForLevel(name, 120);
    }
};

TEST_F(MusicDirectorTest, EachGroupOfLevelsHasItsLoopAndALevelLoadedAgainKeepsItGoing) {
    // With one level per group, a single step from Level 1 to Level 2 already crosses into the
    // next group and changes the loop.
    Patch("music", "MusicDirector", "levelsPerGroup", 1);
    Start(3);
    WaitForLevel("Level 1");
    EXPECT_EQ(Music().Section(), SectionOf("run1"));
    NextLevel("Level 2");
    StepSeconds(2.5f);  // the win stinger has rung out; the next loop began at once
    EXPECT_EQ(Music().Section(), SectionOf("run2"));
    Tap("restartButton");
    WaitForLevel("Level 2", 120);
    EXPECT_EQ(Music().Section(), SectionOf("run2"));
    EXPECT_EQ(Music().PendingSection(), -1) << "the same loop goes on";
}

TEST_F(MusicDirectorTest, TheFinaleLayerFollowsTheHitPowerAndEachEndPlaysItsStingerOnce) {
    Start();
    WaitForLevel("Level 1");
    FinaleController& finale = *FinaleController::Instance();
    EXPECT_EQ(Music().LayerSection(), -1);
    finale.StartFinale(1.0f);
    for (int tap = 0; tap < 5; ++tap) {
        engine::Input::System()->PressPointer({225, 400});
        engine::Input::System()->ReleasePointer({225, 400});
        Step(3);
    }
    EXPECT_EQ(Music().LayerSection(), SectionOf("finale"));
    // Hit power must still be above 0.2 here, or the comparison below would also pass with both
    // values near zero.
    StepSeconds(0.4f);  // the glide catches up with the draining hit power
    EXPECT_GT(finale.HitPower(), 0.2f);
    EXPECT_NEAR(Music().LayerLevel(), finale.HitPower(), 0.06f);

    StepSeconds(2.0f);  // the tap window has closed
    EXPECT_EQ(Music().StingSection(), -1);
    Game().LevelEnd(true);
    EXPECT_EQ(Music().StingSection(), SectionOf("win")) << "at the moment the level is won";
    EXPECT_EQ(Music().Section(), -1) << "the loop fades under it";
    EXPECT_EQ(Music().LayerSection(), -1);
    // Latches on the first frame without a stinger; a stinger on any later frame of the 300 then
    // counts as a second playing.
    bool ended = false;
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        ended = ended || Music().StingSection() == -1;
        ASSERT_FALSE(ended && Music().StingSection() != -1) << "played once";
    }
    EXPECT_TRUE(ended);

    Tap("winPanelButton");
    WaitForLevel("Level 2", 120);
    // Without the levelsPerGroup patch, Level 2 still belongs to the first group, so run1 returns.
    EXPECT_EQ(Music().Section(), SectionOf("run1"));
    Game().LevelEnd(false);
    EXPECT_EQ(Music().StingSection(), SectionOf("lose"));
}

TEST_F(MusicDirectorTest, WithSoundOffTheMusicGoesOnUnheard) {
    Start();
    WaitForLevel("Level 1");
    auto device = std::make_unique<RecordingDevice>();
    // Ownership goes to Audio with the move, so this plain pointer is kept for reading the
    // samples.
    RecordingDevice* recorder = device.get();
    engine::Audio::Get().SetDevice(std::move(device));
    StepSeconds(1.0f);
    // The recorder holds just the last frame, so silence has to be checked frame by frame. An
    // empty buffer would also count as silent, which is why sound is checked before and after.
    auto silent = [&] {
        return std::all_of(recorder->out.begin(), recorder->out.end(), [](float s) { return s == 0.0f; });
    };
    EXPECT_FALSE(silent()) << "the run loop";
    Tap("settingsGear");
    StepSeconds(0.3f);
    Tap("soundButton");
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        ASSERT_TRUE(silent()) << "frame " << frame;
    }
    EXPECT_EQ(Music().Section(), SectionOf("run1"));
    Tap("soundButton");
    Step();
    EXPECT_FALSE(silent());
}

TEST_F(MusicDirectorTest, ASectionTheTrackDoesNotHaveIsALoadErrorNamingTheField) {
    Patch("music", "MusicDirector", "winStinger", "fanfare");
    try {
        Start();
        // Without this, a start that throws nothing would let the test pass.
        ADD_FAILURE() << "started";
    } catch (const engine::ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("scenes/main.json"), std::string::npos) << message;
        EXPECT_NE(message.find("'MusicDirector.winStinger': no section 'fanfare' in music/game.json"),
                  std::string::npos)
            << message;
    }
}

}  // namespace
