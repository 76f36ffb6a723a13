#pragma once
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "ui/BaseEndScreenUI.h"

namespace Morvel::UI {

// The screen of a won level: celebration effects and a button that goes on to the next level.
class WinUI : public BaseEndScreenUI {
public:
    engine::Ref<engine::Button> continueButton;
    std::vector<engine::Ref<engine::ParticleSystem>> effects;  // played, in order, each time the screen shows
    ENGINE_FIELDS_EXTEND(WinUI, BaseEndScreenUI, continueButton, effects)

    void Init() override;
    void Show() override;
    void PlayEffects();
    void OnContinueButtonClicked();

protected:
    engine::Button* ScreenButton() const override { return continueButton.Get(); }
};

}  // namespace Morvel::UI
