/*
 * Repeats the shared hand press with a period of both halves plus the rest: moveTime 0.3 and
 * interval 0.4 give one press a second.
 */
#include "ui/Tutorial_TapTapTap.h"

#include "game/routines/CoroutineTemplate.h"

namespace Morvel::UI {

void Tutorial_TapTapTap::Play() {
    TutorialItem::Play();
    CoroutineTemplate::RepeatCoroutine(this, 2.0f * moveTime + interval,
                                       [this](int) { PressHand(hand.Get(), moveTime); });
}

}  // namespace Morvel::UI
