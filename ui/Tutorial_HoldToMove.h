#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialItem.h"

namespace Morvel::UI {

// A hand pressing the screen, sliding right, across to the left, back to the centre, and
// letting go; then a rest. The slide moves the hand's pivot, so it travels by its own width.
class Tutorial_HoldToMove : public TutorialItem {
public:
    engine::Ref<engine::RectTransform> hand;
    float moveTime = 0.0f;   // seconds for the slide across the full width
    float pressTime = 0.0f;  // seconds for the press, and again for the release
    float interval = 0.0f;   // seconds of rest after each round
    ENGINE_FIELDS(Tutorial_HoldToMove, hand, moveTime, pressTime, interval)

    void Play() override;

private:
    void PressSlideRelease();
};

}  // namespace Morvel::UI
