#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BaseUIBehaviour.h"

namespace Morvel::UI {

// The level number and the restart button at the top of the screen. The button works only
// while a level is loaded; the label shows the stored level number once that level is ready.
class LevelUI : public BaseUIBehaviour {
public:
    engine::Ref<engine::Text> levelText;
    std::string levelFormat = "Level {0}";  // {0}: the level number
    engine::Ref<engine::Button> restartButton;
    ENGINE_FIELDS_EXTEND(LevelUI, BaseUIBehaviour, levelText, levelFormat, restartButton)

    void Init() override;
    void OnLevelStartLoading(int levelNumber);
    void OnLevelLoaded(int levelNumber);
    void SetLevel(int levelNumber);
    void OnRestartButtonClicked();

    void OnValidate() override;
    void OnDestroy() override;
};

}  // namespace Morvel::UI
