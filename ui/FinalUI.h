#pragma once
#include <vector>

#include "engine/assets/MethodCall.h"
#include "engine/ui/Image.h"
#include "ui/BaseUIBehaviour.h"

class FinaleController;

namespace Morvel::UI {

// The finale's tap bar: shown while the tap window is open, its fill following the hit power
// frame by frame. A level change hides it at once, even while a tap window of the level left
// behind is still running. The calls written in the scene go with the bar: those of onShow are
// made each time it comes up (the gear and the restart button step aside, so every tap of the
// finale is a tap of the finale), those of onHide each time it goes.
class FinalUI : public BaseUIBehaviour {
public:
    engine::Ref<engine::Image> tapBar;       // the bar's frame
    engine::Ref<engine::Image> tapProgress;  // in fill mode: the hit power
    std::vector<engine::MethodCall> onShow;  // made in list order when the bar comes up
    std::vector<engine::MethodCall> onHide;  // made in list order when it goes: the window's close, a level change
    ENGINE_FIELDS_EXTEND(FinalUI, BaseUIBehaviour, tapBar, tapProgress, onShow, onHide)

    void SetBarFill(float value);

    void Init() override;
    void Show() override;
    void Hide() override;

    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelStartLoading(int levelNumber);

    engine::Ref<FinaleController> finale;
};

}  // namespace Morvel::UI
