#include "ui/SettingsUI.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/services/Haptics.h"
#include "game/GameC.h"
#include "game/SLS.h"
#include "game/SaveLoadSystem.h"
#include "ui/KeyShortcut.h"

namespace Morvel::UI {

void SettingsUI::Start() {
    Init();
    record = SaveLoadSystem::Instance();
    SLS::Data().Settings.SoundEnabled.OnValueChanged.Subscribe(this, &SettingsUI::ApplySound);
    game = GameC::Instance();
    if (game) game->OnLevelStartLoading.Subscribe(this, &SettingsUI::OnLevelStartLoading);
}

void SettingsUI::OnDestroy() {
    if (record && record->Data())
        record->Data()->Settings.SoundEnabled.OnValueChanged.Unsubscribe(this, &SettingsUI::ApplySound);
    if (game) game->OnLevelStartLoading.Unsubscribe(this, &SettingsUI::OnLevelStartLoading);
    PauseGame(false);
}

void SettingsUI::Update() {
    if (engine::Button* gear = settings ? settings->Owner().GetComponent<engine::Button>() : nullptr)
        ClickOnKey(engine::KeyCode::Escape, *gear);
}

// Start calls this before it subscribes to the sound setting, so the mute is applied directly here
// instead of waiting for a change.
void SettingsUI::Init() {
    const SettingsData& stored = SLS::Data().Settings;
    sound->SetSprite(stored.SoundEnabled.Value() ? soundOn : soundOff);
    vibration->SetSprite(stored.VibrationEnabled.Value() ? vibrationOn : vibrationOff);
    ApplySound(stored.SoundEnabled.Value());
    engine::Haptics::Get().SetEnabled(stored.VibrationEnabled.Value());
}

void SettingsUI::ApplySound(bool enabled) { engine::Audio::Get().SetMuted(!enabled); }

void SettingsUI::OnSoundClick() {
    StoredValue<bool>& enabled = SLS::Data().Settings.SoundEnabled;
    enabled.SetValue(!enabled.Value());
    sound->SetSprite(enabled.Value() ? soundOn : soundOff);
}

void SettingsUI::OnVibrationClick() {
    StoredValue<bool>& enabled = SLS::Data().Settings.VibrationEnabled;
    enabled.SetValue(!enabled.Value());
    vibration->SetSprite(enabled.Value() ? vibrationOn : vibrationOff);
    engine::Haptics::Get().SetEnabled(enabled.Value());
}

void SettingsUI::OnClickOnSettings() { SetOpened(!settingsOpened); }

void SettingsUI::ShowSettingsButton() { settings->Owner().SetActive(true); }

// An open panel closes with the gear, its flag cleared so the gear's next tap opens it again; a
// closed one is left alone rather than fading its underlay in and out once more.
void SettingsUI::HideSettingsButton() {
    settings->Owner().SetActive(false);
    if (settingsOpened) SetOpened(false);
}

// A level change (a restart tapped under the open panel, say) closes the panel, so the new level
// does not start paused.
void SettingsUI::OnLevelStartLoading(int) {
    if (settingsOpened) SetOpened(false);
}

void SettingsUI::SetOpened(bool opened) {
    settingsOpened = opened;
    PauseGame(opened);
    StopAllRoutines();
    StartRoutine(OpenClose(opened));
}

// Resuming gives back the time scale found at the pause (a slow motion goes on), unless another
// part of the game has set one of its own in the meantime.
void SettingsUI::PauseGame(bool pause) {
    if (pause == gamePaused) return;
    gamePaused = pause;
    if (pause) {
        resumeTimeScale = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0.0f);
    } else if (engine::Time::TimeScale() == 0.0f) {
        engine::Time::SetTimeScale(resumeTimeScale);
    }
}

SettingsUI::FadedGraphics SettingsUI::LookUpFadedGraphics() const {
    return {sound, vibration, soundButton->Owner().GetComponent<engine::Image>(),
            vibrationButton->Owner().GetComponent<engine::Image>(), underlayImage};
}

// An empty reference is skipped, and the other graphics still fade.
void SettingsUI::SetFadedAlpha(const FadedGraphics& graphics, float alpha) {
    for (const engine::Ref<engine::Graphic>& ref : graphics)
        if (engine::Graphic* g = ref.Get()) g->SetColor(g->GetColor().WithAlpha(alpha));
}

// The first step writes one frame's worth of fade in the frame the panel is tapped; the exact
// end value is written in the frame after the time has run out. The fade runs on real time, as
// the game stands still while the panel is open. The faded graphics are looked up once per fade,
// not every frame.
engine::Routine SettingsUI::OpenClose(bool open) {
    const float duration = 0.2f;  // seconds
    float t = 0.0f;
    if (open) vibrationButton->Owner().SetActive(true);
    const FadedGraphics graphics = LookUpFadedGraphics();
    while (t < duration) {
        t += engine::Time::UnscaledDeltaTime();
        SetFadedAlpha(graphics, open ? t / duration : 1.0f - t / duration);
        co_await engine::NextFrame{};
    }
    SetFadedAlpha(graphics, open ? 1.0f : 0.0f);
    if (!open) vibrationButton->Owner().SetActive(false);
}

}  // namespace Morvel::UI
