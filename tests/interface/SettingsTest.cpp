/*
 * Checks the settings panel in the running game: the sound and vibration toggles, the panel's fade
 * and the gear button that opens and closes it. A toggle is followed to the places it has to reach
 * within the tap: the icon's sprite, the engine's mute or haptics state and the saved record. The
 * fade is read from the alphas of five graphics, a full run taking 0.2 s. The last test restarts
 * the runtime to see the stored choices applied again.
 */
#include <functional>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/interface/InterfaceFixture.h"
#include "ui/SettingsUI.h"

namespace {

class SettingsTest : public InterfaceFixture {
protected:
    // Dereferences the lookup directly, so call it only once the scene with the panel is loaded.
    Morvel::UI::SettingsUI& UI() { return *FindComponent<Morvel::UI::SettingsUI>("settingsPanel"); }
    // The sprite of the sound ("soundIcon") or vibration icon, which may be inactive.
    std::string SpriteOf(const std::string& icon) {
        // Any name other than "soundIcon" selects the vibration icon. The image is reached through
        // the panel's own reference, not looked up by name, and an image without a sprite gives an
        // empty string.
        const engine::SpritePtr& s = (icon == "soundIcon" ? UI().sound : UI().vibration)->GetSprite();
        return s ? s->Name() : "";
    }
    // The five faded graphics' alphas, which always move together.
    std::vector<float> Alphas() {
        auto* ui = FindComponent<Morvel::UI::SettingsUI>("settingsPanel");
        std::vector<float> out;
        for (engine::Image* image :
             {ui->sound.Get(), ui->vibration.Get(), ui->soundButton->Owner().GetComponent<engine::Image>(),
              ui->vibrationButton->Owner().GetComponent<engine::Image>(), ui->underlayImage.Get()})
            out.push_back(image->GetColor().a);
        return out;
    }
    float Alpha() {
        const std::vector<float> all = Alphas();
        // Exact equality is intended: the five graphics are expected to get the same value in the
        // same frame.
        for (float a : all) EXPECT_EQ(a, all.front());
        return all.front();
    }
    // A button inside the panel stands for the whole panel, since Find does not return it while
    // the panel is closed.
    bool PanelShown() { return Find("vibrationButton") != nullptr; }
    bool Muted() { return engine::Audio::Get().Muted(); }
    bool Vibrates() { return engine::Haptics::Get().Enabled(); }
    std::string Record() { return Store().GetString("Data", ""); }
    void Open() {
        Tap("settingsGear");
        // Outlasts the 0.2 s fade, so the alpha has settled at exactly 1.
        StepSeconds(0.3f);
        ASSERT_EQ(Alpha(), 1.0f);
    }
};

TEST_F(SettingsTest, AFirstLaunchShowsBothSettingsOnAndTheGearClicks) {
    Start();
    WaitForLevel("Level 1");
    EXPECT_EQ(SpriteOf("soundIcon"), "sprites/sound_on.png");
    EXPECT_EQ(SpriteOf("vibrationIcon"), "sprites/vibration_on.png");
    EXPECT_FALSE(Muted());
    EXPECT_TRUE(Vibrates());
    EXPECT_FALSE(PanelShown());
    // The count must be zero before the tap for the single voice afterwards to be the click.
    EXPECT_EQ(engine::Audio::Get().Mixer().ActiveVoices(), 0);
    Tap("settingsGear");
    EXPECT_EQ(engine::Audio::Get().Mixer().ActiveVoices(), 1) << "the tap's click";
}

TEST_F(SettingsTest, TwoTapsOnEitherToggleReturnTheSettingAndSaveEachTime) {
    Start();
    WaitForLevel("Level 1");
    Open();
    struct Case {
        const char* button;
        const char* icon;
        const char* storedName;
        std::function<bool()> applied;  // the setting as the engine has it
    };
    const Case cases[] = {
        {"soundButton", "soundIcon", "SoundEnabled", [this] { return !Muted(); }},
        {"vibrationButton", "vibrationIcon", "VibrationEnabled", [this] { return Vibrates(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string base =
            std::string(c.icon).substr(0, std::string(c.icon).size() - 4);  // "sound" / "vibration"
        // Both settings start on, so the first tap must turn the setting off and the second must
        // bring it back.
        for (bool expected : {false, true}) {
            Tap(c.button);
            const std::string stored =
                std::string("\"") + c.storedName + "\":{\"value\":" + (expected ? "true" : "false") + "}";
            EXPECT_NE(Record().find(stored), std::string::npos) << "saved at the tap: " << Record();
            EXPECT_EQ(SpriteOf(c.icon), "sprites/" + base + (expected ? "_on.png" : "_off.png"));
            EXPECT_EQ(c.applied(), expected);
        }
    }
}

TEST_F(SettingsTest, ReversingThePanelMidwayRestartsFromTheNewDirectionsStartAndClosingEndsAtExactlyZero) {
    Start();
    WaitForLevel("Level 1");
    Tap("settingsGear");
    EXPECT_TRUE(PanelShown());
    EXPECT_NEAR(Alpha(), (1.0f / 60.0f) / 0.2f, 1e-4f) << "one frame's worth, written in the tap's frame";
    // The tap's frame gave about 0.083 and 0.1 s adds about 0.5, so the alpha is near 0.58 when
    // the close begins.
    StepSeconds(0.1f);
    const float midway = Alpha();
    EXPECT_GT(midway, 0.4f);
    EXPECT_LT(midway, 0.8f);

    Tap("settingsGear");  // close while opening
    EXPECT_NEAR(Alpha(), 1.0f - (1.0f / 60.0f) / 0.2f, 1e-4f) << "back to nearly 1, then down";
    Step();
    EXPECT_LT(Alpha(), 1.0f - (1.0f / 60.0f) / 0.2f);
    // With the tap's frame and the single step, about 0.18 s of the 0.2 s close have now passed,
    // so the panel is still active.
    StepSeconds(0.15f);
    EXPECT_TRUE(PanelShown()) << "active until the close has ended";
    StepSeconds(0.1f);
    EXPECT_FALSE(PanelShown());
    for (float a : Alphas()) EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(FindComponent<Morvel::UI::SettingsUI>("settingsPanel")->SettingsOpened());

    // The same reversal the other way round: the close is cut short at an alpha near 0.67, and the
    // new opening must begin again from 0.
    Tap("settingsGear");
    StepSeconds(0.05f);
    Tap("settingsGear");  // close
    StepSeconds(0.05f);
    Tap("settingsGear");  // open while closing: back to nearly 0
    EXPECT_NEAR(Alpha(), (1.0f / 60.0f) / 0.2f, 1e-4f);
    StepSeconds(0.3f);
    for (float a : Alphas()) EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(PanelShown());
}

TEST_F(SettingsTest, TheGearHidesAndShowsWithoutFadingAndHidingClosesThePanel) {
    Start();
    WaitForLevel("Level 1");
    auto* ui = FindComponent<Morvel::UI::SettingsUI>("settingsPanel");
    // Read before the gear is hidden, to compare with its alpha once it is shown again.
    const float gearAlpha = FindComponent<engine::Image>("settingsGear")->GetColor().a;
    Open();
    ui->HideSettingsButton();
    EXPECT_EQ(Find("settingsGear"), nullptr);
    // The panel closes with its usual 0.2 s fade, so it is gone after 0.3 s.
    StepSeconds(0.3f);
    EXPECT_FALSE(PanelShown());
    // The lose screen's button shows the gear again, through its onClick call in the scene.
    Game().LevelEnd(false);
    StepSeconds(1.6f);  // the lose screen comes up a second after the loss
    Tap("losePanelButton");
    ASSERT_NE(Find("settingsGear"), nullptr);
    EXPECT_EQ(FindComponent<engine::Image>("settingsGear")->GetColor().a, gearAlpha);
}

TEST_F(SettingsTest, SoundAndVibrationOffStayOffAfterTheGameRestarts) {
    Start();
    WaitForLevel("Level 1");
    Open();
    Tap("soundButton");
    Tap("vibrationButton");
    EXPECT_TRUE(Muted());
    engine::Audio::Get().Play("click");
    EXPECT_EQ(engine::Audio::Get().Mixer().ActiveVoices(), 2) << "voices run on, unheard";
    Step();

    // The saved record outlives the runtime while the engine's own state starts afresh. Checking
    // the defaults in between shows that the later mute comes from the record and is not left
    // over.
    RestartRuntime();
    EXPECT_FALSE(Muted()) << "a new runtime starts unmuted";
    EXPECT_TRUE(Vibrates());
    Launch();
    Step();
    EXPECT_TRUE(Muted()) << "the stored choice is applied on the first frame";
    EXPECT_FALSE(Vibrates());
    EXPECT_EQ(SpriteOf("soundIcon"), "sprites/sound_off.png");
    EXPECT_EQ(SpriteOf("vibrationIcon"), "sprites/vibration_off.png");
    WaitForLevel("Level 1");
    // While haptics are disabled, a request to play must not raise the count.
    engine::Haptics::Get().Play(engine::HapticStrength::Light);
    EXPECT_EQ(engine::Haptics::Get().PlayCount(), 0);
}

}  // namespace
