#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialItem.h"

namespace Morvel::UI {

// A hand pressing the screen again and again, with a circle flashing under the fingertip at the
// moment the hand is fully pressed.
class Tutorial_TapToPlay : public TutorialItem {
public:
    engine::Ref<engine::RectTransform> hand;
    engine::Ref<engine::Image> circle;
    float moveTime = 0.0f;  // seconds for one press, and again for the release
    float interval = 0.0f;  // seconds of rest after each press
    ENGINE_FIELDS(Tutorial_TapToPlay, hand, circle, moveTime, interval)

    void Play() override;

private:
    void PressAndFlash();
};

}  // namespace Morvel::UI
