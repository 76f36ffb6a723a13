/*
 * Repeats two chained strokes, each driving the hand's pivot and alpha from a single eased value.
 */
#include "ui/Tutorial_Swipe.h"

#include "engine/ui/RectTransform.h"
#include "game/routines/CoroutineTemplate.h"

namespace Morvel::UI {

namespace {
// The colour is read back first so that only its alpha changes.
void Place(const engine::Ref<engine::Image>& hand, engine::Vector2 pivot, float alpha) {
    engine::Image* image = hand.Get();
    if (!image) return;
    image->GetRectTransform().SetPivot(pivot);
    engine::Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}
}  // namespace

void Tutorial_Swipe::Play() {
    TutorialItem::Play();
    CoroutineTemplate::RepeatCoroutine(this, moveTime, [this](int) { SwipeBothWays(); });
}

void Tutorial_Swipe::SwipeBothWays() {
    const engine::Ref<engine::Image> ref = hand;
    const CoroutineTemplate::Settings eased(false, 0.0f, false, false, 0.0f, CoroutineTemplate::EaseInOutCurve());
    CoroutineTemplate::LerpCoroutine(
        this, true, moveTime / 2.0f, 1.0f, 0.0f,
        [ref](float v) {
            // Here v falls from 1 to 0. Halfway, at 0.5, pivot x is 0.25 and alpha 0.5; a smaller
            // pivot x moves the image right.
            Place(ref, {v / 2.0f, 0.5f}, v);
        },
        {}, eased)
        ->Then(CoroutineTemplate::LerpCoroutine(
            this, false, moveTime / 2.0f, 0.0f, 1.0f,
            [ref](float v) {
                // Here v rises from 0 to 1, so the hand is opaque at the centre again and has
                // alpha 0 at pivot x 1, which hides the jump back to the centre.
                Place(ref, {0.5f + v / 2.0f, 0.5f}, 1.0f - v);
            },
            {}, eased));
}

}  // namespace Morvel::UI
