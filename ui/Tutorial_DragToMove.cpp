#include "ui/Tutorial_DragToMove.h"

#include "engine/tween/Tweens.h"
#include "ui/BernoulliLemniscate.h"

namespace Morvel::UI {

void Tutorial_DragToMove::Play() {
    // Played again while showing (a level loaded meanwhile): the figure restarts from its centre.
    if (Owner().ActiveSelf()) EndLap();
    TutorialItem::Play();
    engine::Transform* handTransform = hand.Get();
    if (!handTransform || !leftInfinityCenter || !rightInfinityCenter) return;
    const float c =
        engine::Vector3::Distance(leftInfinityCenter->LocalPosition(), rightInfinityCenter->LocalPosition()) / 2.0f;
    handCentre = handTransform->LocalPosition();
    points = BernoulliLemniscate::GeneratePoint(*handCentre, c);
    StartRoutine(MoveByPoints(moveTime / static_cast<float>(points.size())));
}

// One tween per point, each `step` seconds long; a frame's pause between laps.
engine::Routine Tutorial_DragToMove::MoveByPoints(float step) {
    while (Owner().ActiveSelf()) {
        for (const engine::Vector2& p : points) {
            if (engine::Transform* h = hand.Get())
                engine::Tweens::MoveLocal(*h, engine::Vector3(p.x, p.y, 0.0f), step).SetEase(engine::Ease::Linear);
            co_await engine::WaitForSeconds{step};
        }
        // Also keeps the outer loop from spinning within one frame if there are no points.
        co_await engine::NextFrame{};
    }
}

void Tutorial_DragToMove::Stop() {
    EndLap();
    TutorialItem::Stop();
}

void Tutorial_DragToMove::EndLap() {
    StopAllRoutines();
    if (engine::Transform* h = hand.Get(); h && handCentre) {
        // The current point's tween runs apart from the routine and would keep moving the hand
        // after the reset.
        engine::Tweens::KillTarget(*h);
        h->SetLocalPosition(*handCentre);
    }
}

}  // namespace Morvel::UI
