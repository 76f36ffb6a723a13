#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseUIBehaviour.h"

namespace Morvel::UI {

// The level number and the restart button at the top of the screen. The button works only
// while a level is loaded; the label shows the stored level number once that level is ready.
// The scene hides the button while the finale's tap window is open, so no tap of the finale
// throws the run away. On the desktop R does what a tap on the button does, wherever a tap could
// reach it.
class LevelUI : public BaseUIBehaviour {
public:
    engine::Ref<engine::Text> levelText;
    std::string levelFormat = "Level {0}";  // {0}: the level number
    engine::Ref<engine::Button> restartButton;
    ENGINE_FIELDS_EXTEND(LevelUI, BaseUIBehaviour, levelText, levelFormat, restartButton)
    ENGINE_METHODS(LevelUI, ShowRestartButton, HideRestartButton)

    void Init() override;
    void OnLevelStartLoading(int levelNumber);
    void OnLevelLoaded(int levelNumber);
    void SetLevel(int levelNumber);
    void OnRestartButtonClicked();
    void ShowRestartButton();
    void HideRestartButton();

    void OnValidate() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Morvel::UI
