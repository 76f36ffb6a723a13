#include "ui/Tutorial_TapToPlay.h"

#include "game/routines/CoroutineTemplate.h"

namespace Morvel::UI {

void Tutorial_TapToPlay::Play() {
    TutorialItem::Play();
    if (engine::Image* image = circle.Get()) image->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    CoroutineTemplate::RepeatCoroutine(this, 2.0f * moveTime + interval, [this](int) { PressAndFlash(); });
}

// The circle fades in over the last 35% of the press and out over the first 35% of the release.
void Tutorial_TapToPlay::PressAndFlash() {
    PressHand(hand.Get(), moveTime);
    const CoroutineTemplate::Settings flash(false, 0.65f * moveTime, true, false, 0.0f,
                                            CoroutineTemplate::EaseInOutCurve());
    CoroutineTemplate::ChangeAlpha(this, 0.35f * moveTime, circle.Get(), 1.0f, {}, flash);
}

}  // namespace Morvel::UI
