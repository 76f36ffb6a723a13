#pragma once
#include "engine/ui/Image.h"
#include "ui/BaseUIBehaviour.h"

class FinaleController;

namespace Morvel::UI {

// The finale's tap bar: shown while the tap window is open, its fill following the hit power
// frame by frame.
class FinalUI : public BaseUIBehaviour {
public:
    engine::Ref<engine::Image> tapBar;       // the bar's frame
    engine::Ref<engine::Image> tapProgress;  // in fill mode: the hit power
    ENGINE_FIELDS_EXTEND(FinalUI, BaseUIBehaviour, tapBar, tapProgress)

    void SetBarFill(float value);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<FinaleController> finale;
};

}  // namespace Morvel::UI
