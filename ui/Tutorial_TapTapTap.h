#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialItem.h"

namespace Morvel::UI {

// A hand pressing the screen again and again: down and up, then a rest.
class Tutorial_TapTapTap : public TutorialItem {
public:
    engine::Ref<engine::RectTransform> hand;
    float moveTime = 0.0f;  // seconds for one press, and again for the release
    float interval = 0.0f;  // seconds of rest after each press
    ENGINE_FIELDS(Tutorial_TapTapTap, hand, moveTime, interval)

    void Play() override;
};

}  // namespace Morvel::UI
