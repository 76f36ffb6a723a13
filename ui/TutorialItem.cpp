/*
 * Shows and hides a hint's object and supplies the hand press that derived hints share.
 */
#include "ui/TutorialItem.h"

#include "game/routines/CoroutineTemplate.h"
#include "game/routines/Extensions.h"

namespace Morvel::UI {

void TutorialItem::Play() { Extensions::SetActive(this); }

void TutorialItem::Stop() { Extensions::SetInactive(this); }

// The press goes there and back, so it lasts 2 * moveTime in all; a caller that repeats it has to
// allow for both halves in its period.
void TutorialItem::PressHand(engine::Transform* hand, float moveTime) {
    const CoroutineTemplate::Settings pressAndRelease(false, 0.0f, true, false, 0.0f,
                                                      CoroutineTemplate::EaseInOutCurve());
    CoroutineTemplate::ScaleTo(this, hand, engine::Vector3(0.9f, 0.9f, 0.9f), moveTime, CoroutineTemplate::Axis::ALL,
                               {}, pressAndRelease);
}

}  // namespace Morvel::UI
