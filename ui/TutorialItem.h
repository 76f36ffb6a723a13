#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Morvel::UI {

// One animated hint drawn over the game. Playing shows its object and runs its animation;
// stopping hides the object, which also ends every routine running on it.
class TutorialItem : public engine::Component {
public:
    virtual void Play();
    virtual void Stop();

protected:
    // One press of a hand: scales it to 0.9 over moveTime and back over moveTime, eased in-out.
    void PressHand(engine::Transform* hand, float moveTime);
};

}  // namespace Morvel::UI
