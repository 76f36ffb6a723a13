#include "track/ObjectRotateControl.h"

#include "engine/tween/Tweens.h"

void ObjectRotateControl::Awake() { SimpleRotateObject(); }

// One tween, looped by restarting: each loop turns from where the first started (the blend
// undoes the last loop's turn as the next begins), as a one-tween sequence would.
void ObjectRotateControl::SimpleRotateObject() {
    _rotateTween =
        engine::Tweens::Rotate(GetTransform(), _rotateValue, _rotateSpeed, engine::RotateMode::RelativeBlendable)
            .SetEase(_rotateEaseType);
    if (_isLoop) _rotateTween.SetLoops(-1, engine::LoopType::Restart);
}
