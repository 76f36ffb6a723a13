#pragma once
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "ui/SceneFaderUI.h"
#include "ui/TutorialItem.h"

class FinaleController;
class GameC;

namespace Morvel::UI {

// Shows the hand tutorials. The first item is the start tutorial: it plays every time a level
// has loaded, and the first tap while it shows hides it and starts the run (wherever the tap
// lands, a button included), provided the tap began after the fader had uncovered the level, so
// a quick second tap on the button that changed the level does not start the run unseen. The
// second item is the tap tutorial, shown while the finale's tap window is open and hidden at once
// by a level change. All items are hidden at start-up.
class TutorialController : public engine::Component {
public:
    std::vector<engine::Ref<TutorialItem>> tutorialItems;  // [0] start tutorial, [1] tap tutorial
    engine::Ref<SceneFaderUI> fader;  // whose cover holds off the start tap; none: a tap counts at once
    ENGINE_FIELDS(TutorialController, tutorialItems, fader)

    void OnValidate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowStartTutorial(int levelNumber);
    void HideStartTutorial();
    void ShowTapTutorial();
    void HideTapTutorial();
    void OnLevelStartLoading(int levelNumber);
    TutorialItem* Item(size_t index) const;

    engine::Ref<GameC> game;               // whose level-loaded notice plays the start tutorial
    engine::Ref<FinaleController> finale;  // whose tap window shows the tap tutorial
};

}  // namespace Morvel::UI
