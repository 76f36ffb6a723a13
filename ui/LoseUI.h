#pragma once
#include "engine/ui/Button.h"
#include "ui/BaseEndScreenUI.h"

namespace Morvel::UI {

// The screen of a lost level: one button that plays the same level again.
class LoseUI : public BaseEndScreenUI {
public:
    engine::Ref<engine::Button> restartButton;
    ENGINE_FIELDS_EXTEND(LoseUI, BaseEndScreenUI, restartButton)

    void Init() override;
    void OnRestartButtonClicked();

protected:
    engine::Button* ScreenButton() const override { return restartButton.Get(); }
};

}  // namespace Morvel::UI
