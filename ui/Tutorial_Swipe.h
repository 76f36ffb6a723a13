#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "ui/TutorialItem.h"

namespace Morvel::UI {

// A hand swiping: from the centre it slides right by half its width while fading out, then
// reappears at the centre and slides left while fading out.
class Tutorial_Swipe : public TutorialItem {
public:
    engine::Ref<engine::Image> hand;
    float moveTime = 0.0f;  // seconds for both strokes together
    ENGINE_FIELDS(Tutorial_Swipe, hand, moveTime)

    void Play() override;

private:
    void SwipeBothWays();
};

}  // namespace Morvel::UI
