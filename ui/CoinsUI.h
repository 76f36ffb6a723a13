#pragma once
#include "engine/ui/Text.h"
#include "ui/BaseUIBehaviour.h"

namespace Morvel::UI {

// The coin counter: shows the stored coin count and follows every change of it. The win screen
// also sets it as its count-up runs, ending on the stored count.
class CoinsUI : public BaseUIBehaviour {
public:
    engine::Ref<engine::Text> coinsText;
    ENGINE_FIELDS_EXTEND(CoinsUI, BaseUIBehaviour, coinsText)

    void Init() override;
    void SetCoinsText(int coinsCount);
};

}  // namespace Morvel::UI
