#pragma once
#include <array>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class GameC;
class SaveLoadSystem;

namespace Morvel::UI {

// The settings gear and its small panel with the sound and vibration toggles. Each toggle flips
// a stored setting and swaps its icon; the panel opens and closes with a 0.2 s fade of the
// icons, the toggle buttons and the underlay. The stored settings drive the game's sound (muted
// while sound is off) and the haptics flag from the first frame on, so a choice survives a
// restart of the game.
// While the panel is open the game stands still (time scale 0; the panel's own fade runs on real
// time); closing it, hiding the gear or a level change resumes the game at the time scale it had
// when the panel opened (or at one set meanwhile by another part of the game). On the desktop Escape does what a tap on the gear does, wherever a tap
// could reach the gear.
class SettingsUI : public engine::Component {
public:
    engine::SpritePtr soundOn;
    engine::SpritePtr soundOff;
    engine::SpritePtr vibrationOn;
    engine::SpritePtr vibrationOff;
    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::Button> vibrationButton;  // its object is active only while the panel is (being) shown
    engine::Ref<engine::Image> underlayImage;
    engine::Ref<engine::Image> settings;   // the gear; shown and hidden, never faded
    engine::Ref<engine::Image> sound;      // the sound icon
    engine::Ref<engine::Image> vibration;  // the vibration icon
    ENGINE_FIELDS(SettingsUI, soundOn, soundOff, vibrationOn, vibrationOff, soundButton, vibrationButton, underlayImage,
                  settings, sound, vibration)
    ENGINE_METHODS(SettingsUI, OnSoundClick, OnVibrationClick, OnClickOnSettings, ShowSettingsButton,
                   HideSettingsButton)

    void Init();
    void OnSoundClick();
    void OnVibrationClick();
    void OnClickOnSettings();
    void ShowSettingsButton();
    // Hides the gear and closes the panel.
    void HideSettingsButton();
    bool SettingsOpened() const { return settingsOpened; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The sound and vibration icons, the two toggle buttons' images and the underlay, in the
    // order their alpha is written.
    using FadedGraphics = std::array<engine::Ref<engine::Graphic>, 5>;

    engine::Routine OpenClose(bool open);
    FadedGraphics LookUpFadedGraphics() const;
    static void SetFadedAlpha(const FadedGraphics& graphics, float alpha);
    void ApplySound(bool enabled);
    void SetOpened(bool opened);  // the flag, the game's pause and the fade together
    void PauseGame(bool pause);
    void OnLevelStartLoading(int levelNumber);

    bool settingsOpened = false;         // true while the panel is (being) opened
    bool gamePaused = false;             // the panel has set the time scale to 0
    float resumeTimeScale = 1.0f;        // the time scale in force when the panel paused the game
    engine::Ref<SaveLoadSystem> record;  // whose sound setting is followed
    engine::Ref<GameC> game;             // whose level changes close the panel
};

}  // namespace Morvel::UI
