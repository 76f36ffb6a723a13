/*
 * Repeats a round of five chained animations: press, slide to one side, slide across, slide back
 * to the centre, release. The repeat period is computed separately from the chain, so a change to
 * the length of any step has to be made in both places.
 */
#include "ui/Tutorial_HoldToMove.h"

#include "game/routines/CoroutineTemplate.h"

namespace Morvel::UI {

void Tutorial_HoldToMove::Play() {
    TutorialItem::Play();
    // The three slides take 2 * moveTime together. With moveTime 1, pressTime 0.25 and interval
    // 0.5, a round lasts 2 + 0.5 + 0.5 = 3 seconds.
    const float period = 2.0f * moveTime + 2.0f * pressTime + interval;
    CoroutineTemplate::RepeatCoroutine(this, period, [this](int) { PressSlideRelease(); });
}

void Tutorial_HoldToMove::PressSlideRelease() {
    engine::RectTransform* rect = hand.Get();
    if (!rect) return;
    // The callbacks outlive this call, so they capture a reference and look the hand up again at
    // each step instead of keeping the raw pointer.
    const engine::Ref<engine::RectTransform> ref(rect);
    const CoroutineTemplate::Settings eased(false, 0.0f, false, false, 0.0f, CoroutineTemplate::EaseInOutCurve());
    auto setPivot = [ref](engine::Vector3 pivot) {
        if (engine::RectTransform* r = ref.Get()) r->SetPivot({pivot.x, pivot.y});
    };
    auto setPivotX = [ref](float x) {
        if (engine::RectTransform* r = ref.Get()) r->SetPivot({x, 0.5f});
    };
    auto setScale = [ref](engine::Vector3 scale) {
        if (engine::RectTransform* r = ref.Get()) r->SetLocalScale(scale);
    };
    const engine::Vector3 pressed(0.8f, 0.8f, 0.8f);
    // Each step begins at the value where the one before it ended: pivot x goes 0.5 to 0, 0 to 1,
    // then 1 to 0.5, and the scale returns to one, so rounds join without a jump.
    CoroutineTemplate::ScaleTo(this, true, rect, pressed, pressTime, CoroutineTemplate::Axis::ALL)
        ->Then(CoroutineTemplate::LerpCoroutine(this, false, moveTime / 2.0f, engine::Vector3(0.5f, 0.5f, 0.0f),
                                                engine::Vector3(0.0f, 0.5f, 0.0f), setPivot, {}, eased))
        ->Then(CoroutineTemplate::LerpCoroutine(this, false, moveTime, 0.0f, 1.0f, setPivotX, {}, eased))
        ->Then(CoroutineTemplate::LerpCoroutine(this, false, moveTime / 2.0f, 1.0f, 0.5f, setPivotX, {}, eased))
        ->Then(CoroutineTemplate::LerpCoroutine(this, false, pressTime, pressed, engine::Vector3::One(), setScale));
}

}  // namespace Morvel::UI
